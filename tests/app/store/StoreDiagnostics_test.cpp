/*
 * Writes one line to the store's activity log, runs the copy action, and checks the places its
 * outcome shows: the clipboard text, the banner and the log.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/store/TolvaneStore.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"

namespace tolvane::app {
namespace {

// The store's support actions over its own facts: its engine, its bridge and its activity log.
class StoreDiagnosticsTest : public testing::LibraryFixture {
protected:
    testing::NoStoredProfile noStoredProfile;
    TolvaneStore store{sources()};
};

TEST_F(StoreDiagnosticsTest, CopyDiagnosticsPutsTheReportOnTheClipboardAndSaysSo) {
    store.appModel()->note(QStringLiteral("Steam.exe started"));
    store.copyDiagnostics();
    // The report must end with the note made above, while the log itself ends with the copied
    // notice. The text is therefore put together before that notice is logged; the other order
    // would make the notice the report's last line.
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.startsWith("Tolvane Studio 8.0.0\nLinux ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\nengine: " + store.activeEngineLabel() + "\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("\nbridge: stopped\n"));
    EXPECT_TRUE(report.endsWith("\nlog: Steam.exe started"));
    EXPECT_EQ(store.bannerNotice(), "Diagnostics copied to clipboard.");
    EXPECT_TRUE(store.appModel()->log().endsWith("Diagnostics copied to clipboard.\n"));
}

}  // namespace
}  // namespace tolvane::app
