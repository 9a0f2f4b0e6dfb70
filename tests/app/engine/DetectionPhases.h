#pragma once

#include <QTest>

#include <vector>

#include "app/engine/AppModel.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

// Runs the model's engine detection to its end and gives the phases it went through; none when it did not end
// within the time.
inline std::vector<AppModel::Phase> detectionPhases(AppModel& model, int timeoutMilliseconds) {
    std::vector<AppModel::Phase> phases;
    const QMetaObject::Connection watch =
        QObject::connect(&model, &AppModel::phaseChanged, &model, [&] { phases.push_back(model.phase()); });
    bool done = false;
    model.bootstrap([&] { done = true; });
    const bool ended = QTest::qWaitFor([&] { return done; }, timeoutMilliseconds);
    QObject::disconnect(watch);
    if (!ended) return {};
    return phases;
}

}  // namespace tolvane::app::testing
