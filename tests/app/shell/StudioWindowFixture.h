#pragma once

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include <chrono>
#include <memory>

#include "app/profile/TolvaneProfileManager.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/profile/FakeSecretStore.h"

namespace tolvane::app::testing {

// The real main window over a store of a temporary folder (LibraryFixture) with a gamer profile whose vault lies in
// that folder, shown and exposed.
class StudioWindowFixture : public LibraryFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell->show());
        window = qobject_cast<QQuickWindow*>(shell->window());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    StoreSources withProfile() {
        StoreSources given = sources();
        given.profileManager = &profileManager;
        return given;
    }

    gamer::TolvaneProfileManager profileManager{gamer::TolvaneProfileManager::Services{
        [this] { return folder.path() / "Vault"; }, std::make_shared<::tolvane::testing::FakeSecretStore>(),
        [] { return 1000.0; },
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }}};
    TolvaneStore store{withProfile()};
    std::unique_ptr<StudioShell> shell = std::make_unique<StudioShell>(store);
    QQuickWindow* window = nullptr;
};

}  // namespace tolvane::app::testing
