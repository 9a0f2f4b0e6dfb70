/*
 * Checks the import of a Game Porting Toolkit from a folder or a disk image into the runtime
 * folder, on real files. A source is searched for its Windows runtime folder, the entries found
 * are copied over the present runtime, and a property-list marker records the source's name, the
 * number of entries and the time. The fixture builds small toolkits in a temporary folder, while
 * the runtime and the marker lie at the program's own paths and are cleared before each test.
 * Python, 7z and an installed Wine must be present on the machine.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>

#include <filesystem>

#include "app/paths/Paths.h"
#include "app/toolkit/ToolkitImporter.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::ToolkitImporter {
namespace {

namespace fs = std::filesystem;

constexpr char kDebianWineTree[] = "/usr/lib/x86_64-linux-gnu/wine";

// The marker as Python's own property-list reader sees it: source, files and installedAt, one a line.
QStringList markerThroughPython() {
    // A separate reader shows that the marker is a valid property list and not just something the
    // importer itself understands. The script checks the types before it prints, so a wrong type
    // gives an empty list, and a good marker gives three entries.
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import plistlib, sys\n"
                                      "with open(sys.argv[1], 'rb') as f: d = plistlib.load(f)\n"
                                      "assert isinstance(d['files'], int) and isinstance(d['installedAt'], str)\n"
                                      "print(d['source']); print(d['files']); print(d['installedAt'])",
                                      QString::fromStdString(Paths::gptkMarker().string())});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The tests compare this count before and after an import, so folders left in the temporary
// directory by something else do no harm.
int countTemporaryImageFolders() {
    return static_cast<int>(QDir(QDir::tempPath()).entryList({"tolvane-gptk-*"}, QDir::Dirs | QDir::Hidden).size());
}

class ToolkitImporterTest : public ::testing::Test {
protected:
    // The error code keeps a failed removal from throwing.
    void SetUp() override {
        std::error_code ignored;
        fs::remove_all(Paths::runtime(), ignored);
        fs::remove(Paths::gptkMarker(), ignored);
    }

    // A toolkit as Apple lays it out: redist/lib/wine/x86_64-windows with three entries, its unix sibling with
    // two, and (when asked) redist/lib/external with one.
    fs::path writeToolkit(const std::string& name, bool withExternal) const {
        folder.write(name + "/redist/lib/wine/x86_64-windows/d3d12.dll", "new d3d12");
        folder.write(name + "/redist/lib/wine/x86_64-windows/dxgi.dll", "dxgi");
        // The nested folder counts as one entry however many files it holds, but its content must
        // be copied too.
        folder.write(name + "/redist/lib/wine/x86_64-windows/nested/inner.dll", "inner");
        // A hidden file, which must be neither copied nor counted.
        folder.write(name + "/redist/lib/wine/x86_64-windows/.DS_Store", "hidden");
        folder.write(name + "/redist/lib/wine/x86_64-unix/d3d12.so", "so");
        folder.write(name + "/redist/lib/wine/x86_64-unix/dxgi.so", "so");
        // Adds one entry to the count, so a full toolkit gives 6 instead of 5.
        if (withExternal) folder.write(name + "/redist/lib/external/D3DMetal.framework/D3DMetal", "metal");
        folder.write(name + "/README.txt", "readme");
        return folder.path() / name;
    }

    testing::TempDir folder;
};

TEST_F(ToolkitImporterTest, FindsTheWindowsRuntimeInDebiansWineTree) {
    // Checked first so that a machine without Wine fails with a clear message instead of a
    // puzzling search result.
    ASSERT_TRUE(fs::exists(fs::path(kDebianWineTree) / "x86_64-windows/d3d12.dll")) << "wine64 must be installed";
    EXPECT_EQ(findWindowsRuntime(kDebianWineTree), fs::path(kDebianWineTree) / "x86_64-windows");
}

TEST_F(ToolkitImporterTest, FindsOnlyAnExactlyNamedRuntimeFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        // Relative to the case's own tree; no value means that the search must find nothing.
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the runtime folder", {"a/lib/wine/x86_64-windows/d3d12.dll"}, "a/lib/wine/x86_64-windows"},
        {"another folder's d3d12.dll", {"a/lib/wine/i386-windows/d3d12.dll"}, std::nullopt},
        {"folder name in other letter case", {"a/X86_64-Windows/d3d12.dll"}, std::nullopt},
        {"file name in other letter case", {"a/x86_64-windows/D3D12.dll"}, std::nullopt},
        {"inside a hidden folder", {".cache/x86_64-windows/d3d12.dll"}, std::nullopt},
        {"no d3d12.dll beside the others", {"a/x86_64-windows/dxgi.dll"}, std::nullopt},
    };
    for (const Case& c : cases) {
        testing::TempDir tree;
        for (const std::string& file : c.files) tree.write(file, "x");
        // Each case has a fresh tree, so a file of one case cannot satisfy the next.
        const auto found = findWindowsRuntime(tree.path());
        if (c.expected) {
            EXPECT_EQ(found, tree.path() / *c.expected) << c.name;
        } else {
            EXPECT_EQ(found, std::nullopt) << c.name;
        }
    }
    // A folder that does not exist gives no result rather than an exception.
    EXPECT_EQ(findWindowsRuntime(folder.path() / "missing"), std::nullopt);
}

TEST_F(ToolkitImporterTest, ImportsAFolderAndWritesAMarkerPythonReads) {
    // The name holds & and angle brackets, which an XML property list must escape, and it has to
    // come back from Python unchanged.
    const fs::path toolkit = writeToolkit("Game Porting Toolkit & <Friends>", false);
    // One second of slack here and at the upper bound allows for a marker time without fractions
    // of a second.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    const Result result = install(toolkit);
    EXPECT_EQ(result.kind, "the toolkit folder");
    EXPECT_EQ(result.files, 5);  // three runtime entries (the folder counts once) and two unix ones

    const fs::path runtime = Paths::runtime();
    EXPECT_EQ(testing::readFile(runtime / "lib/wine/x86_64-windows/d3d12.dll"), "new d3d12");
    EXPECT_EQ(testing::readFile(runtime / "lib/wine/x86_64-windows/nested/inner.dll"), "inner");
    EXPECT_FALSE(fs::exists(runtime / "lib/wine/x86_64-windows/.DS_Store"));
    EXPECT_EQ(testing::readFile(runtime / "lib/wine/x86_64-unix/dxgi.so"), "so");
    EXPECT_FALSE(fs::exists(runtime / "lib/external"));

    const QStringList marker = markerThroughPython();
    ASSERT_EQ(marker.size(), 3) << marker.join('|').toStdString();
    EXPECT_EQ(marker[0], "Game Porting Toolkit & <Friends>");
    EXPECT_EQ(marker[1], "5");
    const QDateTime installedAt = QDateTime::fromString(marker[2], Qt::ISODate);
    // The Z marks the time as UTC, which the comparison with the UTC bounds relies on.
    EXPECT_TRUE(marker[2].endsWith('Z')) << marker[2].toStdString();
    EXPECT_GE(installedAt, before);
    EXPECT_LE(installedAt, QDateTime::currentDateTimeUtc().addSecs(1));
}

TEST_F(ToolkitImporterTest, ASecondImportReplacesSameNamedEntriesAndKeepsOthers) {
    testing::TempDir first;
    // The runtime folder lies directly in the source, without redist/lib/wine and without a unix
    // sibling, so just its two files are counted.
    first.write("old/x86_64-windows/d3d12.dll", "old d3d12");
    first.write("old/x86_64-windows/only-old.dll", "kept");
    ASSERT_EQ(install(first.path() / "old").files, 2);

    const Result second = install(writeToolkit("Toolkit", true));
    // Three Windows entries, two unix ones and one external: the file kept from the first import
    // is not counted.
    EXPECT_EQ(second.files, 6);
    const fs::path runtime = Paths::runtime();
    EXPECT_EQ(testing::readFile(runtime / "lib/wine/x86_64-windows/d3d12.dll"), "new d3d12");
    // The import merges into the runtime folder entry by entry; replacing the folder as a whole
    // would lose this file.
    EXPECT_EQ(testing::readFile(runtime / "lib/wine/x86_64-windows/only-old.dll"), "kept");
    EXPECT_EQ(testing::readFile(runtime / "lib/external/D3DMetal.framework/D3DMetal"), "metal");
    const QStringList marker = markerThroughPython();
    ASSERT_EQ(marker.size(), 3);
    EXPECT_EQ(marker[0], "Toolkit");
    EXPECT_EQ(marker[1], "6");
}

TEST_F(ToolkitImporterTest, OpensADiskImageWithoutLeavingItsFolderBehind) {
    writeToolkit("content", true);
    // 7z recognises archives by their content, so a 7z archive stands in for Apple's image here.
    ASSERT_EQ(testing::runTool({"7z", "a", "-t7z", "-bd", "-y", (folder.path() / "Toolkit.DMG").string(), "redist"},
                               folder.path() / "content"),
              0);
    const int foldersBefore = countTemporaryImageFolders();

    const Result result = install(folder.path() / "Toolkit.DMG");
    EXPECT_EQ(result.kind, "the toolkit image");
    EXPECT_EQ(result.files, 6);
    EXPECT_EQ(testing::readFile(Paths::runtime() / "lib/wine/x86_64-windows/dxgi.dll"), "dxgi");
    // The marker names the image file itself, not the temporary folder its content passed through.
    EXPECT_EQ(markerThroughPython().value(0), "Toolkit.DMG");
    // The temporary folder must be gone after a success, and the next test asks the same after a
    // failure.
    EXPECT_EQ(countTemporaryImageFolders(), foldersBefore);
}

TEST_F(ToolkitImporterTest, ReportsImagesThatDoNotOpenAndSourcesWithoutARuntime) {
    const int foldersBefore = countTemporaryImageFolders();
    const fs::path broken = folder.write("broken.dmg", "this is not a disk image");
    try {
        install(broken);
        // Reached if install does not throw; without it the test would pass in silence.
        ADD_FAILURE() << "a broken image was imported";
    } catch (const ToolkitError& error) {
        EXPECT_EQ(error.which(), ToolkitError::Case::mountFailed);
        EXPECT_EQ(error.description(), "The disk image could not be opened.");
    }
    EXPECT_EQ(countTemporaryImageFolders(), foldersBefore);

    // This folder exists and can be read, so the error must be about its content and not about
    // opening it.
    folder.write("empty/readme.txt", "no runtime here");
    try {
        install(folder.path() / "empty");
        ADD_FAILURE() << "a folder without a runtime was imported";
    } catch (const ToolkitError& error) {
        EXPECT_EQ(error.which(), ToolkitError::Case::noRuntimeFound);
        EXPECT_EQ(error.description(), "No redist/lib/wine folder with d3d12.dll was found inside it.");
    }
    // SetUp removed the marker, so its absence shows that neither failed import wrote one.
    EXPECT_FALSE(fs::exists(Paths::gptkMarker()));
    // Neither import above ends in this case, so its wording is checked on an error built by hand.
    EXPECT_EQ(ToolkitError(ToolkitError::Case::notFound).description(),
              "That is not a Game Porting Toolkit image or folder.");
}

}  // namespace
}  // namespace tolvane::app::ToolkitImporter
