/*
 * Runs the desktop-file-validate tool on the source tree's desktop entry, then searches the same
 * file's text for the exact lines that name and start the program.
 */
#include <gtest/gtest.h>
#include <QProcess>

#include <string>

#include "tests/support/TempDir.h"

namespace {

const QString kDesktopFile = QStringLiteral(TOLVANE_SOURCE_DIR "/data/tolvane-studio.desktop");

TEST(DesktopFile, PassesDesktopFileValidate) {
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {kDesktopFile});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) did not run";
    EXPECT_EQ(validate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                      << validate.readAllStandardError().toStdString();
}

TEST(DesktopFile, StartsTheProgramWithTheOpenedUrls) {
    const std::string text = tolvane::testing::readFile(kDesktopFile.toStdString());
    // The newlines on both sides demand a whole line, so an Exec line with further arguments does
    // not match.
    EXPECT_NE(text.find("\nExec=tolvane-studio %U\n"), std::string::npos);
    EXPECT_NE(text.find("\nName=Tolvane Studio\n"), std::string::npos);
}

}  // namespace
