/*
 * Loads each fake of the QML tests and compares its meta-object with that of the C++ type it
 * imitates. Properties are looked up by name and compared by type, functions by name and parameter
 * count. The check runs one way: what the real type has and the fake lacks is not reported, so a
 * fake may stay smaller than its model. Properties a fake lists in testRecords are left out of the
 * comparison.
 */
#include <gtest/gtest.h>

#include <QJSValue>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "app/artwork/CustomArtworkStore.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/companion/MobileBridge.h"
#include "app/companion/RemoteStreamingModel.h"
#include "app/crossover/BottleSwitches.h"
#include "app/crossover/HUDSettings.h"
#include "app/diagnostics/DiagnosticsActions.h"
#include "app/diagnostics/DiagnosticsModel.h"
#include "app/engine/AppModel.h"
#include "app/home/HomeDashboardModel.h"
#include "app/importing/ImportRunner.h"
#include "app/input/InputStudioModel.h"
#include "app/kit/LocalGameDetail.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/librarypage/LibraryModel.h"
#include "app/offline/OfflineBadges.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/BenchmarkStudioModel.h"
#include "app/performance/EnginesWorkspaceModel.h"
#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/profile/GamerProfileModel.h"
#include "app/profile/ProfileVaultSettings.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settingswindow/SettingsWindowModel.h"
#include "app/store/TolvaneStore.h"
#include "app/streaming/StreamingModel.h"

namespace tolvane::app {
namespace {

// A fake of the QML tests and the type it stands for.
struct FakeRow {
    // Name within tests/qml/fakes of the source tree.
    const char* file;
    // The static meta-object is enough for the comparison, so no real object has to be built.
    const QMetaObject* real;
};

// A QML property type that can hold the real one: var holds anything, an object type any object pointer,
// otherwise the two types agree.
bool holds(const QMetaProperty& fake, const QMetaProperty& real) {
    if (fake.metaType() == QMetaType::fromType<QVariant>()) return true;
    // Only being a pointer to some QObject counts, not the class: a fake's QtObject property may
    // stand for any model pointer, but not for a string or a number.
    if (fake.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        return real.metaType().flags().testFlag(QMetaType::PointerToQObject);
    }
    // The match is exact, without the conversions QML would make: an int in the fake does not
    // stand for a double in the real type.
    return fake.metaType() == real.metaType();
}

// Parameter types are not compared, as a QML function may leave them undeclared. A fake f(a, b)
// passes against a real f(int, QString) but not against f(int). For a default argument moc also
// lists the shorter form, so both counts are found.
bool hasCallable(const QMetaObject& real, const QMetaMethod& fake) {
    for (int index = 0; index < real.methodCount(); ++index) {
        const QMetaMethod method = real.method(index);
        // A signal of the same name and count is no match, so a fake's function cannot stand for
        // one.
        if (method.methodType() == QMetaMethod::Signal) continue;
        if (method.name() == fake.name() && method.parameterCount() == fake.parameterCount()) return true;
    }
    return false;
}

// The fakes of the QML tests can only say what the real types say: each property (but the test's own records)
// is a property of the real type that can hold its value, and each function one the real type offers to QML.
// A rename or removal in the real type then fails here rather than leaving the QML tests on a stale contract.
TEST(QmlFakes, DeclareOnlyWhatTheRealTypesHave) {
    // A fake is checked only if it has a row here; the folder itself is not searched.
    const std::vector<FakeRow> rows = {
        {"FakeStore.qml", &TolvaneStore::staticMetaObject},
        {"FakeAppModel.qml", &AppModel::staticMetaObject},
        {"FakeOptimizer.qml", &optimize::OptimizerModel::staticMetaObject},
        {"FakeSteamLibrary.qml", &SteamLibrary::staticMetaObject},
        {"FakeLibraryModel.qml", &LibraryModel::staticMetaObject},
        {"FakeHomeModel.qml", &home::HomeDashboardModel::staticMetaObject},
        {"FakeBenchmarkStudioModel.qml", &BenchmarkStudioModel::staticMetaObject},
        {"FakeTelemetryWorkspaceModel.qml", &TelemetryWorkspaceModel::staticMetaObject},
        {"FakeEnginesWorkspaceModel.qml", &EnginesWorkspaceModel::staticMetaObject},
        {"FakeLaunchCountdown.qml", &launch::LaunchCountdownController::staticMetaObject},
        {"FakeFullScreen.qml", &cinema::GameFullScreenController::staticMetaObject},
        {"FakeInspector.qml", &SteamGameInspector::staticMetaObject},
        {"FakeGameDetail.qml", &SteamGameDetail::staticMetaObject},
        {"FakeLocalGameDetail.qml", &LocalGameDetail::staticMetaObject},
        {"FakeCustomArtwork.qml", &artwork::CustomArtworkStore::staticMetaObject},
        {"FakeOfflineBadges.qml", &OfflineBadges::staticMetaObject},
        {"FakeGamerProfile.qml", &gamer::GamerProfileModel::staticMetaObject},
        {"FakeDiagnosticsModel.qml", &DiagnosticsModel::staticMetaObject},
        {"FakeDiagnosticsActions.qml", &diagnostics::DiagnosticsActions::staticMetaObject},
        {"FakeInputStudioModel.qml", &input::InputStudioModel::staticMetaObject},
        {"FakeControllerMonitor.qml", &input::ControllerMonitor::staticMetaObject},
        {"FakeInputSettings.qml", &input::LauncherInputSettings::staticMetaObject},
        {"FakeSettingsWindowModel.qml", &SettingsWindowModel::staticMetaObject},
        {"FakeProfileVaultSettings.qml", &gamer::ProfileVaultSettings::staticMetaObject},
        {"FakeProfileManager.qml", &gamer::TolvaneProfileManager::staticMetaObject},
        {"FakeHUDSettings.qml", &HUDSettings::staticMetaObject},
        {"FakeBottleSwitches.qml", &BottleSwitches::staticMetaObject},
        {"FakeImportRunner.qml", &importer::ImportRunner::staticMetaObject},
        {"FakeMobileBridge.qml", &MobileBridge::staticMetaObject},
        {"FakeStreamingModel.qml", &StreamingModel::staticMetaObject},
        {"FakeRemoteStreamingModel.qml", &RemoteStreamingModel::staticMetaObject},
    };
    // Declared outside the loop so that it outlives each component and fake made with it.
    QQmlEngine engine;
    for (const FakeRow& row : rows) {
        SCOPED_TRACE(row.file);
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(TOLVANE_SOURCE_DIR "/tests/qml/fakes/") +
                                                             QString::fromLatin1(row.file)));
        const std::unique_ptr<QObject> fake(component.create());
        // Stops the whole test, since the lines below use the object; the rows after a fake that
        // fails to load are not checked.
        ASSERT_NE(fake, nullptr) << component.errorString().toStdString();
        QVariant recordList = fake->property("testRecords");
        // A QML var holding an array can arrive wrapped as a QJSValue, which has to become a plain
        // list before it can be read as strings. A fake without testRecords gives an invalid
        // variant and so an empty list, and then no property is exempt.
        if (recordList.metaType() == QMetaType::fromType<QJSValue>())
            recordList = recordList.value<QJSValue>().toVariant();
        const QStringList records = recordList.toStringList();
        const QMetaObject* meta = fake->metaObject();
        int checked = 0;
        // Inherited properties come first in the index order, so starting at QObject's count skips
        // objectName. A fake rooted in a richer type than QtObject would have that type's
        // properties checked too.
        for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index) {
            const QMetaProperty property = meta->property(index);
            const QString name = QString::fromLatin1(property.name());
            if (name == QLatin1String("testRecords") || records.contains(name)) continue;
            const int realIndex = row.real->indexOfProperty(property.name());
            // An index of -1 must not reach the type comparison below, so a missing property ends
            // the test, while a wrong type is only recorded and the loop goes on.
            ASSERT_GE(realIndex, 0) << property.name() << " is not a property of " << row.real->className();
            EXPECT_TRUE(holds(property, row.real->property(realIndex)))
                << property.name() << ": " << property.typeName() << " cannot stand for "
                << row.real->property(realIndex).typeName();
            ++checked;
        }
        for (int index = QObject::staticMetaObject.methodCount(); index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            // Signals are passed over, among them the change signal that QML adds for each
            // declared property.
            if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot) continue;
            EXPECT_TRUE(hasCallable(*row.real, method))
                << method.methodSignature().toStdString() << " is not offered by " << row.real->className();
            ++checked;
        }
        // Guards against an empty pass: a fake that declares only test records, or nothing at all,
        // would otherwise go through both loops without a single comparison.
        EXPECT_GT(checked, 0) << "the fake declares nothing to check";
    }
}

}  // namespace
}  // namespace tolvane::app
