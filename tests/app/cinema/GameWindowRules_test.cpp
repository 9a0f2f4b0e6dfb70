/*
 * Pins down how a game's window is picked from a list of desktop windows, using hand-made windows
 * and no real window system. Tokens that name the game are normalised first, each window is then
 * scored for one of two searches, and the best score wins, with the ambient search asked before
 * the general one. The ambient search wants larger windows and drops generic tokens, but gives
 * Windows programs higher floor scores, so the score table states both results side by side. The
 * other tests cover display titles, size against the screen and refitting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/cinema/GameWindowRules.h"

namespace tolvane::app::cinema {
namespace {

// The defaults clear the size floors and the layer limits of both searches, so a case spells out
// only what it tests. Lists of several windows need distinct ids, because the tests tell the
// winner by its id.
DiscoveredGameWindow window(std::string owner, std::string title, double width = 800, double height = 600,
                            std::int32_t pid = 100, int layer = 0, std::uint64_t id = 1) {
    DiscoveredGameWindow w;
    w.windowID = id;
    w.ownerName = std::move(owner);
    w.title = std::move(title);
    w.pid = pid;
    w.width = width;
    w.height = height;
    w.layer = layer;
    return w;
}

// Tokens are normalised for the same search that scores them. The order matters: a generic token
// dropped for the ambient search no longer takes up a place, and the place sets the score.
std::optional<int> scoreOf(const DiscoveredGameWindow& w, const std::vector<std::string>& tokens, WindowSearch search) {
    return candidateScore(w, normaliseTokens(tokens, search), search);
}

// An empty optional means the window is no candidate at all in that search.
struct ScoreCase {
    const char* name;
    DiscoveredGameWindow window;
    std::vector<std::string> tokens;
    std::optional<int> general;
    std::optional<int> ambient;
};

TEST(GameWindowRules, ScoresFloorsAndExclusions) {
    // Each place down the list costs 5 points from 100, and the ambient search adds 20: "Portal"
    // gives 100 and 120, "hl2.exe" 95 and 115. "Steam" in third place gives 90 in the general
    // search only, since the ambient one drops it.
    const std::vector<std::string> gameThenExe = {"Portal", "hl2.exe", "Steam", "wine"};
    // The last three cases follow from the same sum. The 20th token gives 100 - 19 * 5 = 5, the
    // 21st gives 0, which is no match, though the ambient 20 still lifts it to 20; the 25th gives
    // -20 + 20 = 0 and so fails there too.
    const ScoreCase cases[] = {
        {"first token", window("hl2.exe", "Portal"), gameThenExe, 100, 120},
        {"second token, empty title", window("hl2.exe", ""), gameThenExe, 95, 115},
        {"ambient floor of 480 by 320: under it only the general pass", window("hl2.exe", "", 400, 300), gameThenExe,
         95, std::nullopt},
        {"general floor exactly 300 by 200", window("x.exe", "", 300, 200), {}, 20, std::nullopt},
        {"299 wide is never a game", window("hl2.exe", "Portal", 299, 600), gameThenExe, std::nullopt, std::nullopt},
        {"ambient floor exactly 480 by 320", window("hl2.exe", "", 480, 320), gameThenExe, 95, 115},
        {"layer 25 passes", window("hl2.exe", "Portal", 800, 600, 100, 25), gameThenExe, 100, 120},
        {"layer 26 does not", window("hl2.exe", "Portal", 800, 600, 100, 26), gameThenExe, std::nullopt, std::nullopt},
        {"negative layer does not", window("hl2.exe", "Portal", 800, 600, 100, -1), gameThenExe, std::nullopt,
         std::nullopt},
        {"Steam's client in any case", window("STEAM.EXE", "Portal"), gameThenExe, std::nullopt, std::nullopt},
        {"our own name in the owner", window("tolvane-studio", "Portal"), gameThenExe, std::nullopt, std::nullopt},
        {"crash reporter", window("CrashReporter", "Portal"), gameThenExe, std::nullopt, std::nullopt},
        {"program error", window("game.exe", "Program Error"), gameThenExe, std::nullopt, std::nullopt},
        {"launcher title", window("game.exe", "Rockstar Games Launcher"), {}, std::nullopt, std::nullopt},
        {"a terminal titled Steam scores only in the general pass", window("xterm", "Steam"), gameThenExe, 90,
         std::nullopt},
        {"Steam client titles are left out of the ambient pass",
         window("game.exe", "Steam News"),
         {"news"},
         100,
         std::nullopt},
        {"Wine desktop floor", window("explorer.exe", "Wine desktop"), {}, 20, 95},
        {".exe floor", window("GAME.EXE", "Level 1"), {}, 20, 85},
        {"wine owner floor needs a title without steam", window("wine64-preloader", "Cave"), {}, 20, 65},
        {"wine owner with a Steam title", window("wine64-preloader", "steam login"), {}, 20, std::nullopt},
        {"a program nothing names", window("xterm", "bash"), gameThenExe, std::nullopt, std::nullopt},
        {"the 21st token adds nothing in the general search, 20 in the ambient one",
         window("xterm", "late"),
         {"z0", "z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9",  "y0",
          "y1", "y2", "y3", "y4", "y5", "y6", "y7", "y8", "y9", "late"},
         std::nullopt,
         20},
        {"the 25th token adds nothing in the ambient search",
         window("xterm", "late"),
         {"z0", "z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9", "y0", "y1",  "y2",
          "y3", "y4", "y5", "y6", "y7", "y8", "y9", "x0", "x1", "x2", "x3", "late"},
         std::nullopt,
         std::nullopt},
        {"the 20th token still counts",
         window("xterm", "late"),
         {"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "i1", "j1",
          "k1", "l1", "m1", "n1", "o1", "p1", "q1", "r1", "s1", "late"},
         5,
         25},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(scoreOf(c.window, c.tokens, WindowSearch::general), c.general) << c.name;
        EXPECT_EQ(scoreOf(c.window, c.tokens, WindowSearch::ambient), c.ambient) << c.name;
    }
}

TEST(GameWindowRules, TokensAreTrimmedLowerCasedAndTheAmbientSearchDropsGenericOnes) {
    // Blank tokens vanish instead of becoming empty strings, and the rest keep their order, which
    // scoring depends on. The last token shows that lower-casing reaches beyond ASCII.
    const std::vector<std::string> tokens = {"  Half-Life\n", "", " \t", "STEAM", "CrossOver", "Wine", "Ünreal"};
    EXPECT_EQ(normaliseTokens(tokens, WindowSearch::general),
              (std::vector<std::string>{"half-life", "steam", "crossover", "wine", "ünreal"}));
    EXPECT_EQ(normaliseTokens(tokens, WindowSearch::ambient), (std::vector<std::string>{"half-life", "ünreal"}));
}

TEST(GameWindowRules, OrdersByScoreThenAreaThenFrontMost) {
    const std::vector<std::string> tokens = {"Game"};
    // Equal scores: the larger one wins even from behind.
    std::vector<DiscoveredGameWindow> list = {window("a.exe", "Game", 800, 600, 1, 0, 1),
                                              window("b.exe", "Game", 1024, 768, 2, 0, 2)};
    // Both titles match the first token, so area decides: 1024 * 768 = 786,432 against 480,000.
    EXPECT_EQ(findGameWindow(list, tokens, 0)->windowID, 2u);
    // Equal score and area: the front-most.
    list = {window("a.exe", "Game", 800, 600, 1, 0, 1), window("b.exe", "Game", 600, 800, 2, 0, 2)};
    // Both areas are 480,000, so the earlier entry wins; the list runs from front to back.
    EXPECT_EQ(findGameWindow(list, tokens, 0)->windowID, 1u);
    // 115 beats 95 whatever the size.
    list = {window("hl2.exe", "Big Tool", 1600, 1000, 1, 0, 1), window("game.exe", "Portal", 640, 480, 2, 0, 2)};
    // Neither token matches the first window, which keeps just its ambient .exe floor of 85.
    // "Portal" in second place gives the other one 100 - 5 + 20 = 115, and area is looked at only
    // between equal scores.
    EXPECT_EQ(findGameWindow(list, {"Nope", "Portal"}, 0)->windowID, 2u);
    // Our own process never, whatever it is called.
    list = {window("game.exe", "Game", 800, 600, 77, 0, 1)};
    // The last argument is our own process id. The other tests pass 0, which none of their windows
    // has.
    EXPECT_EQ(findGameWindow(list, tokens, 77), std::nullopt);
    EXPECT_EQ(findGameWindow({}, tokens, 0), std::nullopt);
}

TEST(GameWindowRules, AnAmbientAnswerWinsOverABetterGeneralScore) {
    // The small terminal scores 100 in the general pass only; the Wine window's floor of 85 in the ambient
    // pass comes first.
    const std::vector<DiscoveredGameWindow> list = {window("xterm", "Portal", 400, 300, 1, 0, 1),
                                                    window("game.exe", "Level", 800, 600, 2, 0, 2)};
    EXPECT_EQ(findGameWindow(list, {"Portal"}, 0)->windowID, 2u);
    // Asked alone, the general search prefers the terminal, 100 to 20. So the answer above comes
    // from the order of the searches and not from comparing scores across them; at 400 by 300 the
    // terminal is under the ambient floor of 480 by 320.
    EXPECT_EQ(bestGameWindow(list, {"Portal"}, WindowSearch::general, 0)->windowID, 1u);
}

TEST(GameWindowRules, EmptyTokensFindOnlyWindowsSideWindows) {
    // The second window clears the general floor of 300 by 200 but not the ambient one, so
    // findGameWindow has to fall back to the general search to find it.
    const std::vector<DiscoveredGameWindow> small = {window("xterm", "bash"),
                                                     window("game.exe", "", 400, 300, 2, 0, 2)};
    EXPECT_EQ(findGameWindow(small, {}, 0)->windowID, 2u);  // general pass, score 20
    EXPECT_EQ(bestGameWindow(small, {}, WindowSearch::ambient, 0), std::nullopt);
}

TEST(GameWindowRules, FriendlyTitles) {
    // Known owners or titles map to a fixed name first. Otherwise " - Wine desktop" endings are
    // stripped in any case, repeatedly if need be, while a bare "Wine desktop" stays. If nothing
    // is left, the owner without its .exe is used, hence "explorer".
    const struct {
        DiscoveredGameWindow window;
        std::string title;
    } cases[] = {
        {window("speed2.exe", "anything"), "Need for Speed Underground 2"},
        {window("game.exe", "NeedForSpeed"), "Need for Speed Underground 2"},
        {window("game.exe", "Portal"), "Portal"},
        {window("explorer.exe", "Wine desktop"), "Wine desktop"},
        {window("explorer.exe", "Tiny - Wine Desktop"), "Tiny"},
        {window("explorer.exe", "  Tiny - WINE DESKTOP - wine desktop "), "Tiny"},
        {window("explorer.exe", " - Wine desktop"), "explorer"},
        {window("GAME.EXE", ""), "GAME"},
        {window("xterm", ""), "xterm"},
    };
    for (const auto& c : cases) EXPECT_EQ(friendlyTitle(c.window), c.title) << c.window.title;
}

TEST(GameWindowRules, AmbientSizeTestAgainstTheScreen) {
    const ScreenSize laptop{1728, 1117};
    EXPECT_TRUE(qualifiesForAmbientCinema(window("app", "x", 1600, 1000), laptop));
    EXPECT_FALSE(qualifiesForAmbientCinema(window("app", "x", 1700, 1100), laptop));
    // A window fills the screen once both sides come within 80 points of it: 1728 - 80 = 1648 and
    // 1117 - 80 = 1037, limits included.
    EXPECT_FALSE(qualifiesForAmbientCinema(window("app", "x", 1648, 1037), laptop));
    // One point narrower is enough to qualify, although the height is still within the margin.
    EXPECT_TRUE(qualifiesForAmbientCinema(window("app", "x", 1647, 1100), laptop));
    // Windows-side windows are exempt from the size test, by title here and by the .exe owner
    // below; the same 1700 by 1100 failed above.
    EXPECT_TRUE(qualifiesForAmbientCinema(window("app", "My WINE Desktop", 1700, 1100), laptop));
    EXPECT_TRUE(qualifiesForAmbientCinema(window("Game.EXE", "x", 1700, 1100), laptop));
    // No screen: the 1728 by 1117 fallback.
    EXPECT_TRUE(qualifiesForAmbientCinema(window("app", "x", 1600, 1000), std::nullopt));
    EXPECT_FALSE(qualifiesForAmbientCinema(window("app", "x", 1700, 1100), std::nullopt));
}

TEST(GameWindowRules, RefitsOnlyFrom24Points) {
    // Each side is compared by itself: two changes of 23 do not add up to a refit.
    EXPECT_FALSE(needsRefit({800, 600}, {823, 623}));
    EXPECT_TRUE(needsRefit({800, 600}, {824, 600}));
    // Shrinking counts as much as growing.
    EXPECT_TRUE(needsRefit({800, 600}, {800, 576}));
    EXPECT_TRUE(needsRefit({0, 0}, {800, 600}));
}

TEST(GameWindowRules, WindowsProgramWindows) {
    EXPECT_TRUE(isWindowsProgramWindow(window("GAME.EXE", "")));
    EXPECT_TRUE(isWindowsProgramWindow(window("WineServer", "")));
    EXPECT_TRUE(isWindowsProgramWindow(window("app", "x - Wine Desktop")));
    EXPECT_TRUE(isWindowsProgramWindow(window("CrossOver-helper", "")));
    // A Steam title alone does not make a Windows program; the owner or a Wine desktop title has
    // to show it.
    EXPECT_FALSE(isWindowsProgramWindow(window("xterm", "Steam")));
}

}  // namespace
}  // namespace tolvane::app::cinema
