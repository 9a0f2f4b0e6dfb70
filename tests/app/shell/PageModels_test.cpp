/*
 * Checks the registry that turns a section's name into a page model: a builder is added for a
 * section, and create looks it up by name, runs it over the store and hands the result to QML's
 * ownership. A name without a builder gives null.
 */
#include "app/shell/PageModels.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlEngine>

#include "app/store/TolvaneStore.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

// A store over a temporary folder and nothing else of the machine: page models only need it to exist.
class PageModelsTest : public ::testing::Test {
protected:
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QString(); };
        result.bottleConfig = [this] { return folder.path() / "bottle/cxbottle.conf"; };
        result.engineServices = [] { return EngineServices{}; };
        result.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        result.hudSettings = &hud;
        return result;
    }

    // Declared before hud, so the folder outlives the settings object whose lambda reads its path.
    testing::TempDir folder;
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
};

TEST_F(PageModelsTest, BuildsAFreshModelForASectionWithOneAndNothingOtherwise) {
    TolvaneStore store(sources());
    PageModels pages(store);
    EXPECT_EQ(pages.create(QStringLiteral("library")), nullptr) << "no page has a model yet";

    TolvaneStore* seen = nullptr;
    pages.add(StudioSection::library, [&seen](TolvaneStore& given) {
        seen = &given;
        auto* model = new QObject;
        model->setObjectName(QStringLiteral("libraryModel"));
        return model;
    });
    QObject* first = pages.create(QStringLiteral("library"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(seen, &store) << "built over the store";
    EXPECT_EQ(first->objectName(), "libraryModel");
    EXPECT_EQ(QQmlEngine::objectOwnership(first), QQmlEngine::JavaScriptOwnership) << "the route owns it";
    // The first model must still be alive here: once freed, its address could be reused and the
    // comparison would fail for a correct model.
    QObject* second = pages.create(QStringLiteral("library"));
    EXPECT_NE(second, first) << "each load of the page gets its own model";
    // No QML engine exists in this test to collect the models, so it frees them itself.
    delete first;
    delete second;

    // Names are matched with case: Library finds nothing although library has a builder.
    for (const char* other : {"home", "Library", "", "settings"}) {
        EXPECT_EQ(pages.create(QString::fromLatin1(other)), nullptr) << other;
    }
}

}  // namespace
}  // namespace tolvane::app
