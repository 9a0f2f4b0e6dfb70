/*
 * Tests the scan of folders for console games, from the JSON a scanner returns to the ordered list
 * and the summary text. ScriptedScanner replaces one entry of the library's function table with a
 * lookup by root folder and records each request. The fixture clears that shared scanner, pins the
 * locale and passes the table to each engine. The scan runs in the background, so tests start it,
 * check the immediate banner, wait until isScanningDiscs is false and then read the results.
 */
#include "app/emulation/ConsoleFolderScan.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QSignalSpy>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/emulation/ZentarisEngine.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

using testing::ScopedEnv;
using testing::waitFor;

// The document is joined from raw strings without escaping, so arguments must not contain quotes
// or backslashes. One path serves as both path and boot entry, which makes it the identity of the
// game in these tests.
std::string item(const std::string& bootEntry, const std::string& family, const std::string& system,
                 const std::string& title) {
    return R"({"path":")" + bootEntry + R"(","boot_entry_path":")" + bootEntry +
           R"(","metadata_path":null,"system_id":"x","system_name":")" + system + R"(","family":")" + family +
           R"(","recommended_core":"","title":")" + title +
           R"(","game_id":"","region":"","format":"","layout":"","file_size_bytes":1,"is_directory":false,)"
           R"("detected_by_magic":true,"encryption_state":"","encryption_label":"","boot_notes":""})";
}

std::string scanDocument(const std::string& root, const std::vector<std::string>& items) {
    std::string joined;
    // The comma goes in front of each item but the first, so an empty list gives a valid empty
    // array.
    for (const std::string& one : items) joined += (joined.empty() ? "" : ",") + one;
    return R"({"root":")" + root + R"(","count":)" + std::to_string(items.size()) + R"(,"items":[)" + joined + "]}";
}

// The library's scanner as a table of answers by root folder; it records the roots and limits it was asked.
struct ScriptedScanner {
    // One instance for the whole process: the table's function captures nothing, so it has to
    // reach its answers through a static.
    static ScriptedScanner& instance() {
        static ScriptedScanner scanner;
        return scanner;
    }
    static ZentarisLibrary library() {
        // Starts from the scripted engine's table, so the other entries keep their scripted
        // behaviour and the scan alone is replaced.
        ZentarisLibrary table = testing::ScriptedZentaris::table();
        table.scan_folder_json = [](const char* root, std::uint32_t depth, std::uint32_t items) -> char* {
            ScriptedScanner& s = instance();
            while (s.holding) QThread::msleep(1);
            // Taken only after the hold is over. Waiting with the mutex held would block reset or
            // another scan for as long as the hold lasts.
            std::lock_guard lock(s.mutex);
            s.calls.push_back(std::string(root) + " " + std::to_string(depth) + " " + std::to_string(items));
            // A root without an answer yields an empty text instead of a document, which is how
            // the tests imitate a folder the scanner can say nothing about.
            const auto found = s.answers.find(root);
            return testing::scripted::text(found == s.answers.end() ? std::string() : found->second);
        };
        return table;
    }
    // The instance outlives each test, so answers, recorded calls and a hold left by one test
    // would otherwise leak into the next.
    void reset() {
        std::lock_guard lock(mutex);
        answers.clear();
        calls.clear();
        holding = false;
    }

    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::vector<std::string> calls;
    // Atomic because the scanning thread polls it without the mutex while the test thread changes
    // it.
    std::atomic<bool> holding{false};
};

// The titles' order depends on the locale: the tests pin it.
class PinnedLocale {
public:
    // The current default is saved in the initialiser, before the body replaces it; the destructor
    // puts it back.
    explicit PinnedLocale(const QLocale& locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

std::vector<std::string> titlesOf(const std::vector<ZentScannedConsoleItem>& games) {
    std::vector<std::string> titles;
    // Joining the three sort keys into one string lets an expected list show the order by family,
    // then system, then title.
    for (const auto& game : games) titles.push_back(game.family + "/" + game.system_name + "/" + game.title);
    return titles;
}

class ConsoleFolderScanTest : public ::testing::Test {
protected:
    // The scanner reference is a member, so it is already bound when this body runs.
    ConsoleFolderScanTest() { scanner.reset(); }

    ZentarisEngineSetup setup() {
        ZentarisEngineSetup scripted;
        // The engine gets a pointer to the fixture's own table. Engines are locals of the test
        // bodies, so they are gone before the fixture and its table are destroyed.
        scripted.library = &library;
        scripted.loadCatalogAtStart = false;
        return scripted;
    }

    // Both the environment and Qt's default locale are fixed, and before a test body creates an
    // engine, so title order doesn't depend on the machine.
    ScopedEnv lcAll{"LC_ALL", std::string("en_US.UTF-8")};
    PinnedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    ScriptedScanner& scanner = ScriptedScanner::instance();
    ZentarisLibrary library = ScriptedScanner::library();
};

TEST_F(ConsoleFolderScanTest, FamiliesAndSystemsCompareByCodePointAndTitlesWithoutCase) {
    std::vector<ZentScannedConsoleItem> games;
    for (const auto& [family, system, title] : std::vector<std::array<std::string, 3>>{
             {"nintendo", "NES", "zelda"},
             {"Sony", "PlayStation 2", "Banana"},
             {"Sony", "PlayStation", "Crash"},
             {"Sony", "PlayStation 2", "apple"},
             {"Nintendo", "SNES", "Mario"},
             {"Nintendo", "N64", "mario kart"},
             {"Ému", "Émulé", "x"},
         }) {
        ZentScannedConsoleItem game;
        game.system_name = system;
        game.family = family;
        game.title = title;
        games.push_back(game);
    }
    // By code point "N" comes before "S", then lower-case "n", and "É" last, so "nintendo" is a
    // family apart from "Nintendo". "PlayStation" precedes "PlayStation 2" as its prefix. Titles
    // ignore case: "apple" comes before "Banana", whereas by code point the capital would come
    // first.
    orderScannedGames(games, scanTitleCollator(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(titlesOf(games), (std::vector<std::string>{
                                   "Nintendo/N64/mario kart",
                                   "Nintendo/SNES/Mario",
                                   "Sony/PlayStation/Crash",
                                   "Sony/PlayStation 2/apple",
                                   "Sony/PlayStation 2/Banana",
                                   "nintendo/NES/zelda",
                                   "Ému/Émulé/x",
                               }));
}

TEST_F(ConsoleFolderScanTest, TheLaterFolderWinsForOneGameAndTheSummaryCountsMergedGames) {
    // The same file is found from two roots under different titles. Three items come in, but the
    // shared boot entry leaves two games.
    scanner.answers["/games"] = scanDocument("/games", {item("/games/sub/a.nes", "Nintendo", "NES", "Old title"),
                                                        item("/games/b.gb", "Nintendo", "Game Boy", "B")});
    scanner.answers["/games/sub/"] =
        scanDocument("/games/sub", {item("/games/sub/a.nes", "Nintendo", "NES", "New title")});
    // An error document adds no games and doesn't stop the folders after it from being scanned.
    scanner.answers["/broken"] = R"({"error":"not a folder","count":0,"items":[]})";
    ZentarisEngine engine(setup());
    QSignalSpy banners(&engine, &ZentarisEngine::statusBannerChanged);
    engine.scanForConsoleGames({"/games", "/broken", "/games/sub/", "/missing"});
    EXPECT_TRUE(engine.isScanningDiscs());
    EXPECT_EQ(engine.statusBanner(), "Scanning 4 folders with Built-In console parser…");
    ASSERT_TRUE(waitFor([&] { return !engine.isScanningDiscs(); }));

    // Roots are passed as given, trailing slash included, in the order requested, each with a
    // depth of 4 and a limit of 256 items.
    EXPECT_EQ(scanner.calls,
              (std::vector<std::string>{"/games 4 256", "/broken 4 256", "/games/sub/ 4 256", "/missing 4 256"}));
    // "New title" comes from the later folder and replaces the earlier entry. Game Boy then sorts
    // before NES within the family, whatever order they were found in.
    EXPECT_EQ(titlesOf(engine.scannedGames()),
              (std::vector<std::string>{"Nintendo/Game Boy/B", "Nintendo/NES/New title"}));
    // The count is taken after merging, so it is 2 and not 3. Folders that failed are still named,
    // and "/games/sub/" gives "sub" despite its trailing slash.
    EXPECT_EQ(engine.lastScanSummary(), "Found 2 console games across games, broken, sub, missing.");
    EXPECT_EQ(engine.statusBanner(), engine.lastScanSummary());
}

TEST_F(ConsoleFolderScanTest, OneGameIsSingularAndNoGameNamesEveryFolder) {
    EXPECT_EQ(scanSummary(1, {"/a/Downloads", "/b/Documents"}), "Found 1 console game across Downloads, Documents.");
    EXPECT_EQ(scanSummary(0, {"/a/Downloads"}),
              "No console ISOs, ROMs, or PS1–PS5/Wii U/Xbox loaders found in Downloads.");
    EXPECT_EQ(scanningBanner(1), "Scanning 1 folder with Built-In console parser…");
    EXPECT_EQ(scanningBanner(0), "Scanning 0 folders with Built-In console parser…");
}

TEST_F(ConsoleFolderScanTest, TheDefaultFoldersAreThoseThatExistInTheirOrder) {
    testing::TempDir home;
    // The default folders are looked up under these variables, so redirecting them keeps the
    // developer's own files out of the scan.
    ScopedEnv homeVariable("HOME", home.path().string());
    ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
    ScopedEnv data("XDG_DATA_HOME", (home.path() / ".local/share").string());
    {
        ZentarisEngine engine(setup());
        engine.scanForConsoleGames();
        EXPECT_EQ(engine.statusBanner(), "Scanning 0 folders with Built-In console parser…");
        ASSERT_TRUE(waitFor([&] { return !engine.isScanningDiscs(); }));
        // With no default folder on disk the scanner isn't called at all, yet the scan still ends
        // and leaves a summary.
        EXPECT_TRUE(scanner.calls.empty());
        EXPECT_EQ(engine.lastScanSummary(), "No console ISOs, ROMs, or PS1–PS5/Wii U/Xbox loaders found in .");
    }

    const auto downloads = home.path() / "Downloads";
    const auto extracted = home.path() / ".local/share/Tolvane/ExtractedGames";
    std::filesystem::create_directories(downloads);
    std::filesystem::create_directories(extracted);
    // Downloads gets no answer on purpose: it exists, so it must be scanned and named even though
    // it yields no game.
    scanner.answers[extracted.string()] =
        scanDocument(extracted.string(), {item(extracted.string() + "/x.nes", "Nintendo", "NES", "X")});
    ZentarisEngine engine(setup());
    // An empty list means the default folders, the same as the call without arguments above.
    engine.scanForConsoleGames({});
    EXPECT_EQ(engine.statusBanner(), "Scanning 2 folders with Built-In console parser…");
    ASSERT_TRUE(waitFor([&] { return !engine.isScanningDiscs(); }));
    // Downloads comes before the extracted games, and default folders that don't exist are never
    // passed to the scanner.
    EXPECT_EQ(scanner.calls, (std::vector<std::string>{downloads.string() + " 4 256", extracted.string() + " 4 256"}));
    EXPECT_EQ(engine.lastScanSummary(), "Found 1 console game across Downloads, ExtractedGames.");
}

TEST_F(ConsoleFolderScanTest, ARequestWhileAScanRunsChangesNothing) {
    // Set before the scan starts, so the scanner waits inside its first call and the second
    // request is sure to arrive while the first still runs.
    scanner.holding = true;
    ZentarisEngine engine(setup());
    engine.scanForConsoleGames({"/first"});
    // Attached after the first request, so the count covers only what the second one causes.
    QSignalSpy banners(&engine, &ZentarisEngine::statusBannerChanged);
    engine.scanForConsoleGames({"/second", "/third"});
    EXPECT_EQ(banners.count(), 0);
    EXPECT_EQ(engine.statusBanner(), "Scanning 1 folder with Built-In console parser…");
    // The hold must be released before the wait, or the scan could not finish.
    scanner.holding = false;
    ASSERT_TRUE(waitFor([&] { return !engine.isScanningDiscs(); }));
    // The refused folders are dropped, not queued: no call for them follows once the first scan
    // has ended.
    EXPECT_EQ(scanner.calls, (std::vector<std::string>{"/first 4 256"}));
    EXPECT_EQ(engine.lastScanSummary(), "No console ISOs, ROMs, or PS1–PS5/Wii U/Xbox loaders found in first.");
}

}  // namespace
}  // namespace tolvane::app::emulation
