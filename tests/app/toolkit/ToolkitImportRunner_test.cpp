/*
 * Checks the course of a toolkit import as the user interface sees it: the importing flag, the
 * banner, the log line and the rescan that follows a success. A fake install function supplies the
 * result or the error, and the callbacks record what the runner asks for. The import finishes
 * later than importFrom returns, so the tests run the event loop until the flag or the recorded
 * rescan shows that it is done.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <functional>

#include "app/toolkit/ToolkitImportRunner.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// The runner with the banner, the log and the rescans it asks for recorded.
struct RecordedRunner {
    QStringList banners;
    QStringList lines;
    // The callbacks are kept instead of called, so a test decides when the rescan ends.
    std::vector<std::function<void()>> rescansToEnd;
    // Atomic so that the count stays valid if install runs on another thread than the test.
    std::atomic<int> installs = 0;
    // Declared last and so destroyed first, while the lists its callbacks write to still exist.
    ToolkitImportRunner runner;

    explicit RecordedRunner(std::function<ToolkitImporter::Result(const fs::path&)> install)
        : runner({.install =
                      [this, install = std::move(install)](const fs::path& source) {
                          ++installs;
                          return install(source);
                      },
                  .showBanner = [this](const QString& text) { banners << text; },
                  .note = [this](const QString& line) { lines << line; },
                  .rescan = [this](std::function<void()> ended) { rescansToEnd.push_back(std::move(ended)); }}) {}
};

TEST(ToolkitImportRunner, AFailedImportSaysWhyAndLowersTheFlagWithoutARescan) {
    RecordedRunner recorded([](const fs::path&) -> ToolkitImporter::Result {
        throw ToolkitImporter::ToolkitError(ToolkitImporter::ToolkitError::Case::noRuntimeFound);
    });
    QSignalSpy changes(&recorded.runner, &ToolkitImportRunner::isImportingChanged);

    recorded.runner.importFrom(QUrl::fromLocalFile(QStringLiteral("/nowhere/toolkit")));
    // The flag is already up when importFrom returns, before the event loop has run.
    EXPECT_TRUE(recorded.runner.isImporting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.runner.isImporting(); }, 10000));

    const QString expected =
        QStringLiteral("Toolkit import failed: ") +
        ToolkitImporter::ToolkitError(ToolkitImporter::ToolkitError::Case::noRuntimeFound).description();
    // A failure puts the same sentence in the banner and the log.
    EXPECT_EQ(recorded.banners, QStringList{expected});
    EXPECT_EQ(recorded.lines, QStringList{expected});
    EXPECT_FALSE(recorded.runner.isImporting());
    EXPECT_TRUE(recorded.rescansToEnd.empty());
}

TEST(ToolkitImportRunner, ASuccessfulImportKeepsTheFlagUpUntilItsRescanEndsAndRefusesASecondMeanwhile) {
    fs::path asked;
    RecordedRunner recorded([&asked](const fs::path& source) {
        asked = source;
        return ToolkitImporter::Result{.kind = QStringLiteral("the toolkit folder"), .files = 3};
    });
    QSignalSpy changes(&recorded.runner, &ToolkitImportRunner::isImportingChanged);

    recorded.runner.importFrom(QUrl::fromLocalFile(QStringLiteral("/media/toolkit")));
    // Comes while the first import is under way and must be dropped: one signal, one install, and
    // the first source is the one installed.
    recorded.runner.importFrom(QUrl::fromLocalFile(QStringLiteral("/media/other")));
    EXPECT_EQ(changes.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.rescansToEnd.empty(); }, 10000));

    EXPECT_EQ(recorded.installs.load(), 1);
    EXPECT_EQ(asked, fs::path("/media/toolkit"));
    // The banner says "toolkit files" where the log line says "files".
    EXPECT_EQ(recorded.banners, QStringList{QStringLiteral("Imported 3 toolkit files from the toolkit folder.")});
    EXPECT_EQ(recorded.lines, QStringList{QStringLiteral("Imported 3 files from the toolkit folder.")});
    ASSERT_EQ(recorded.rescansToEnd.size(), 1u);
    EXPECT_TRUE(recorded.runner.isImporting());

    // Ending the rescan lowers the flag within the call, so no wait is needed before the next
    // check.
    recorded.rescansToEnd.front()();
    EXPECT_FALSE(recorded.runner.isImporting());
    // One change for raising the flag and one for lowering it.
    EXPECT_EQ(changes.size(), 2);
}

}  // namespace
}  // namespace tolvane::app
