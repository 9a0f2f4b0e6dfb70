/*
 * Checks which executable detectPrimaryExecutable picks as a folder's main program, under two sets
 * of rules. One program is compiled for the whole suite, and place() copies it into a game folder
 * under various names, depths and sizes. The main test walks a table of such trees and asks both
 * rule sets about each, so the table also records where the two differ.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/exe/PrimaryExecutable.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::exe {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Real Windows executables: one program built with mingw-w64, copied with trailing data so that the copies
// differ in size the way a game differs from its launcher.
class PrimaryExecutableTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since compiling is slow and one program serves
    // all trees. A failed build is only noted in built_; SetUp then skips each test.
    static void SetUpTestSuite() {
        compiler_ = std::make_unique<TempDir>();
        compiler_->write("main.c", "int main(void) { return 0; }\n");
        built_ = testing::runTool({"x86_64-w64-mingw32-gcc", "-o", "game.exe", "main.c"}, compiler_->path()) == 0;
    }
    static void TearDownTestSuite() { compiler_.reset(); }

    void SetUp() override {
        if (!built_) TOLVANE_SKIP_MISSING("x86_64-w64-mingw32-gcc (gcc-mingw-w64-x86-64)");
    }

    // Places the built program at `relative` below the game folder, grown by `extraKiB`.
    void place(const std::string& relative, std::size_t extraKiB = 0) {
        // The result has the size of the built program plus extraKiB, so 800 adds 819200 zero
        // bytes. They go after the image and leave its headers as they were.
        const fs::path target = game_.path() / relative;
        fs::create_directories(target.parent_path());
        fs::copy_file(compiler_->path() / "game.exe", target, fs::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of this statement, so the file has its full size
        // before any search looks at it.
        std::ofstream(target, std::ios::binary | std::ios::app) << std::string(extraKiB * 1024, '\0');
    }

    // The answer is a bare file name without its folders: bin/Game.exe comes back as Game.exe.
    std::optional<std::string> detect(const std::vector<std::string>& known, const ExecutableSearchRules& rules) {
        return detectPrimaryExecutable(game_.path(), known, rules);
    }

    TempDir game_;
    static inline std::unique_ptr<TempDir> compiler_;
    static inline bool built_ = false;
};

// The known names are matched without regard to case, while the expected results keep the spelling
// on disk: rdr2.exe finds RDR2.EXE.
struct TreeCase {
    std::string what;
    std::vector<std::pair<std::string, std::size_t>> files;  // path and extra KiB
    std::vector<std::string> known;
    std::optional<std::string> application;
    std::optional<std::string> coreLibrary;
};

TEST_F(PrimaryExecutableTest, BothRuleSetsOnTheSameTrees) {
    // Where the columns differ, the application rules pass over launchers, socialclubhelper.exe
    // and hidden files, and miss a known file at a/b/c/Deep.exe that the core library rules still
    // reach. A known name overrides the skip words for the application rules, so crashhandler.exe
    // wins there, but the core library rules refuse it even when known.
    const std::vector<TreeCase> cases{
        {"launcher at the top, game one level down",
         {{"Launcher.exe", 50}, {"bin/Game.exe", 800}},
         {},
         "Game.exe",
         "Launcher.exe"},
        {"known game one level down",
         {{"Launcher.exe", 50}, {"bin/Game.exe", 800}},
         {"game.exe"},
         "Game.exe",
         "Game.exe"},
        {"shallower beats larger", {{"Small.exe", 10}, {"bin/Big.exe", 80}}, {}, "Small.exe", "Small.exe"},
        {"larger wins at equal depth", {{"A.exe", 50}, {"B.exe", 70}}, {}, "B.exe", "B.exe"},
        {"known deep file beats shallow ones",
         {{"Big.exe", 90}, {"a/b/RDR2.EXE", 1}},
         {"rdr2.exe"},
         "RDR2.EXE",
         "RDR2.EXE"},
        {"upper-case extension counts", {{"GAME.EXE", 1}}, {}, "GAME.EXE", "GAME.EXE"},
        {"helpers never chosen",
         {{"UnityCrashHandler64.exe", 90}, {"setup.exe", 90}, {"vc_redist.x64.exe", 90}, {"Game.exe", 1}},
         {},
         "Game.exe",
         "Game.exe"},
        {"only a launcher and an uninstaller",
         {{"LAUNCHER.exe", 5}, {"unins000.exe", 5}},
         {},
         std::nullopt,
         "LAUNCHER.exe"},
        {"known launcher",
         {{"LAUNCHER.exe", 5}, {"unins000.exe", 5}},
         {"launcher.exe"},
         "LAUNCHER.exe",
         "LAUNCHER.exe"},
        {"known crash handler",
         {{"crashhandler.exe", 5}, {"Game.exe", 50}},
         {"crashhandler.exe"},
         "crashhandler.exe",
         "Game.exe"},
        {"skip words the core library does not know",
         {{"socialclubhelper.exe", 90}, {"Game.exe", 5}},
         {},
         "Game.exe",
         "socialclubhelper.exe"},
        {"four levels down", {{"a/b/c/Deep.exe", 5}}, {"deep.exe"}, std::nullopt, "Deep.exe"},
        {"five levels down", {{"a/b/c/d/Deeper.exe", 5}}, {"deeper.exe"}, std::nullopt, std::nullopt},
        {"hidden files", {{".Hidden.exe", 90}, {"Game.exe", 5}}, {}, "Game.exe", ".Hidden.exe"},
        {"no executables", {}, {}, std::nullopt, std::nullopt},
    };
    for (const TreeCase& test : cases) {
        // All cases share game_, so it is emptied first; otherwise an executable left by an
        // earlier case could win.
        fs::remove_all(game_.path());
        fs::create_directories(game_.path());
        for (const auto& [path, extra] : test.files) place(path, extra);
        EXPECT_EQ(detect(test.known, ExecutableSearchRules::application()), test.application) << test.what;
        EXPECT_EQ(detect(test.known, ExecutableSearchRules::coreLibrary()), test.coreLibrary) << test.what;
    }
}

TEST_F(PrimaryExecutableTest, MissingFolderGivesNothing) {
    // A known name alone is not enough: without a file to match it, the result is empty. The call
    // leaves out the rules and so uses the default ones.
    EXPECT_FALSE(detectPrimaryExecutable(game_.path() / "missing", {"game.exe"}));
}

}  // namespace
}  // namespace tolvane::exe
