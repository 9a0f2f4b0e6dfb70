#pragma once

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/library/LibraryFixture.h"

namespace tolvane::app::testing {

// The real main window over a store of a temporary folder (LibraryFixture), shown and exposed.
class StudioWindowFixture : public LibraryFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell->show());
        window = qobject_cast<QQuickWindow*>(shell->window());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    TolvaneStore store{sources()};
    std::unique_ptr<StudioShell> shell = std::make_unique<StudioShell>(store);
    QQuickWindow* window = nullptr;
};

}  // namespace tolvane::app::testing
