/*
 * Covers the way from a program to the picture shown for it. The first tests read a desktop
 * entry's text into groups and fields and take the program out of its Exec line. The next searches
 * folders of entries, in order of precedence, for the one that starts a given program. The last
 * finds an icon name's file in the hicolor theme or among loose files. Apart from one test on an
 * installed launcher, they use texts in the code or files in a temporary folder.
 */
#include "core/kit/DesktopEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/kit/IconTheme.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace tolvane::kit {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Almost each line is a trap: CRLF line ends, another group with its own Name and Icon before the
// main one, a localised name before the plain one, blanks around an equals sign, a commented-out
// Icon and a second real one.
const char* const kRacerEntry =
    "# A launcher written by hand\r\n"
    "[Desktop Action Safe]\r\n"
    "Name=Racer (safe mode)\r\n"
    "Icon=racer-safe\r\n"
    "\r\n"
    "[Desktop Entry]\r\n"
    "Type=Application\r\n"
    "Name[de]=Rennfahrer\r\n"
    "Name = Road Racer\r\n"
    "#Icon=commented-out\r\n"
    "Icon=road-racer\r\n"
    "Icon=second-icon-ignored\r\n"
    "Exec=\"/opt/Road Racer/racer\" --fullscreen %U\r\n"
    "Comment=Line one\\nline two\\sand a \\\\ backslash\r\n";

TEST(DesktopEntry, TheEntryGroupAloneWithLocalisedKeysAndCommentsLeftOut) {
    const std::optional<DesktopEntry> entry = parseDesktopEntry(kRacerEntry);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Road Racer");
    EXPECT_EQ(entry->icon, "road-racer") << "the first value of a key stands; the action's Icon is another group's";
    // The quotes and the %U stay in exec; taking the line apart is left to execProgram.
    EXPECT_EQ(entry->exec, "\"/opt/Road Racer/racer\" --fullscreen %U");
    EXPECT_FALSE(entry->tryExec);
    EXPECT_FALSE(entry->hidden);

    const auto groups = parseKeyFile(kRacerEntry);
    EXPECT_EQ(groups.at("Desktop Entry").at("Comment"), "Line one\nline two and a \\ backslash");
    EXPECT_FALSE(groups.at("Desktop Entry").contains("Name[de]"));
    EXPECT_EQ(groups.at("Desktop Action Safe").at("Icon"), "racer-safe");

    EXPECT_FALSE(parseDesktopEntry("Name=No group\nIcon=none\n")) << "keys before any group belong to none";
    EXPECT_FALSE(parseDesktopEntry("[Desktop Action Only]\nIcon=x\n"));
    const std::optional<DesktopEntry> empty = parseDesktopEntry("[Desktop Entry]\nIcon=\nHidden=true\n");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->icon) << "an empty value is no icon";
    EXPECT_TRUE(empty->hidden);
}

TEST(DesktopEntry, TheProgramOfAnExecLine) {
    // The program is the first word, or all the text between quotes, where a blank belongs to the
    // path and \" stands for a quote. A quote that is never closed, an empty pair of quotes and a
    // blank line name no program.
    const struct {
        const char* exec;
        std::optional<std::string> program;
    } cases[] = {
        {"xterm", "xterm"},
        {"  /usr/bin/display-im6.q16 -nostdin %F", "/usr/bin/display-im6.q16"},
        {"\"/opt/Road Racer/racer\" --fullscreen", "/opt/Road Racer/racer"},
        {"\"/opt/say \\\"hi\\\"/run\" %f", "/opt/say \"hi\"/run"},
        {"\"/opt/unterminated --flag", std::nullopt},
        {"\"\" --flag", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(execProgram(c.exec), c.program) << c.exec;
}

// The user's entry comes before the system's, a hidden one is passed over and deletes the system's of its name, and a
// program named without a slash is found along the path; links are resolved on both sides.
TEST(DesktopEntry, TheEntryThatStartsAProgram) {
    const TempDir root;
    const fs::path program = root.write("games/racer/racer", "#!/bin/sh\n");
    fs::create_directories(root.path() / "bin");
    // The system entry names the program by its real path and the user's names it by this link, so
    // both must be resolved before they are compared.
    fs::create_symlink(program, root.path() / "bin" / "racer");
    const fs::path user = root.path() / "user";
    const fs::path system = root.path() / "system";
    // Starts the same program but is hidden, so its icon must never be the answer. No system entry
    // has its file name, so it deletes nothing.
    root.write("user/applications/a-hidden.desktop",
               "[Desktop Entry]\nExec=" + program.string() + "\nIcon=hidden-one\nHidden=true\n");
    // Lies in a subfolder, so the search has to go below the applications folder.
    root.write("user/applications/vendor/racer.desktop", "[Desktop Entry]\nExec=racer --fast\nIcon=user-racer\n");
    root.write("system/applications/racer.desktop", "[Desktop Entry]\nExec=" + program.string() + "\nIcon=system\n");
    root.write("system/applications/other.desktop", "[Desktop Entry]\nExec=/usr/bin/other\nIcon=other\n");
    // The lookup knows tried but not tried-wrapper, so only TryExec can lead here.
    root.write("system/applications/tried.desktop", "[Desktop Entry]\nTryExec=tried\nExec=tried-wrapper\nIcon=tried\n");
    const fs::path gone = root.write("games/gone/gone", "#!/bin/sh\n");
    root.write("user/applications/gone.desktop", "[Desktop Entry]\nExec=" + gone.string() + "\nHidden=true\n");
    root.write("system/applications/gone.desktop", "[Desktop Entry]\nExec=" + gone.string() + "\nIcon=gone\n");
    // Names the program too, but is not a .desktop file and must not be read as an entry.
    root.write("system/applications/notes.txt", "[Desktop Entry]\nExec=" + program.string() + "\nIcon=not-an-entry\n");

    const std::map<std::string, fs::path> onPath{{"racer", root.path() / "bin" / "racer"},
                                                 {"tried", root.path() / "bin" / "tried"}};
    // Takes the place of a search along the real PATH, so the result doesn't depend on what the
    // machine has installed.
    const ProgramLookup lookup = [&](const std::string& name) -> std::optional<fs::path> {
        const auto found = onPath.find(name);
        return found == onPath.end() ? std::nullopt : std::optional<fs::path>(found->second);
    };
    // Gives nothing both when no entry starts the program and when the entry has no icon.
    const auto iconOf = [&](const fs::path& target, const std::vector<fs::path>& folders) {
        const std::optional<DesktopEntry> entry = desktopEntryLaunching(target, folders, lookup);
        return entry ? entry->icon : std::nullopt;
    };
    // The order of the folders is the precedence; with the user's folder left out below, the
    // system entry answers for the same program.
    const std::vector<fs::path> both{user / "applications", system / "applications"};
    EXPECT_EQ(iconOf(program, both), "user-racer");
    EXPECT_EQ(iconOf(program, {system / "applications"}), "system");
    // No file was written at bin/tried, so the comparison has to work for a path that doesn't
    // exist.
    EXPECT_EQ(iconOf(root.path() / "bin" / "tried", both), "tried") << "by its TryExec";
    EXPECT_FALSE(iconOf(gone, both)) << "the user's hidden entry deletes the system's of its name";
    EXPECT_EQ(iconOf(gone, {system / "applications"}), "gone");
    EXPECT_FALSE(iconOf(root.path() / "games" / "racer" / "other", both));
    EXPECT_FALSE(iconOf(program, {root.path() / "missing"}));
}

// A real Debian launcher: xterm's, whose icon the hicolor theme holds as a scalable picture.
TEST(DesktopEntry, DebiansXtermLauncherAndItsThemeIcon) {
    const fs::path file = "/usr/share/applications/debian-xterm.desktop";
    if (!fs::exists(file)) TOLVANE_SKIP_MISSING("xterm");
    const std::optional<DesktopEntry> entry = readDesktopEntry(file);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "XTerm");
    EXPECT_EQ(entry->exec, "xterm");
    ASSERT_EQ(entry->icon, "mini.xterm");
    // The dot in mini.xterm is part of the name and not the start of a file extension, so .svg
    // must be added to the whole name.
    EXPECT_EQ(findIconFile(*entry->icon, {"/usr/share/icons", "/usr/share/pixmaps"}, 256),
              fs::path("/usr/share/icons/hicolor/scalable/apps/mini.xterm.svg"));
}

// The hicolor theme's folders by size, the base folders in order, and the loose files after the theme.
TEST(IconTheme, TheFileNearestTheSizeAskedFor) {
    const TempDir root;
    const fs::path user = root.path() / "user";
    const fs::path system = root.path() / "system";
    const fs::path pixmaps = root.path() / "pixmaps";
    // The folders differ in how far they stretch: Fixed fits one size, Threshold a margin around
    // it, Scalable the range from MinSize to MaxSize. The 256x256 folder gives no Type, and
    // missing/apps is listed without a section or a folder, which must do no harm.
    root.write("system/hicolor/index.theme",
               "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps,48x48/apps,256x256/apps,256x256@2/apps,"
               "scalable/apps,missing/apps\n\n"
               "[32x32/apps]\nSize=32\nType=Threshold\n\n[48x48/apps]\nSize=48\nType=Fixed\n\n"
               "[256x256/apps]\nSize=256\n\n[256x256@2/apps]\nSize=256\nScale=2\n\n"
               "[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    root.write("system/hicolor/32x32/apps/racer.png", "p");
    root.write("user/hicolor/48x48/apps/racer.png", "p");
    root.write("system/hicolor/256x256@2/apps/racer.png", "p");
    root.write("system/hicolor/scalable/apps/drawn.svg", "s");
    root.write("system/hicolor/48x48/apps/drawn.xpm", "x");
    root.write("system/hicolor/256x256/apps/big.png", "p");
    root.write("user/hicolor/256x256/apps/big.png", "p");
    root.write("pixmaps/loose.xpm", "x");
    // Has the name of a themed icon, so it would win if loose files were looked at before the
    // theme.
    root.write("pixmaps/racer.png", "p");
    const fs::path absolute = root.write("elsewhere/own icon.png", "p");
    const std::vector<fs::path> bases{user, system, pixmaps};

    // For racer at 256 the 48 folder is 208 away and the 32 folder 222 even with its threshold, so
    // 48 wins. For drawn at 48 both folders fit exactly, as 8 to 512 covers it, and the one listed
    // first in Directories is taken. An absolute path is used as it stands if the file exists. The
    // name ../pixmaps/loose would reach a real file from the user folder, yet gives nothing.
    const struct {
        std::string icon;
        int size;
        std::optional<fs::path> file;
    } cases[] = {
        {"racer", 256, user / "hicolor/48x48/apps/racer.png"},  // the doubled-pixel folder is not for 1:1
        {"racer", 32, system / "hicolor/32x32/apps/racer.png"},
        {"racer", 35, system / "hicolor/32x32/apps/racer.png"},  // 32 within its threshold of 2 is 1 away
        {"drawn", 256, system / "hicolor/scalable/apps/drawn.svg"},
        {"drawn", 48, system / "hicolor/48x48/apps/drawn.xpm"},
        {"drawn.svg", 256, system / "hicolor/scalable/apps/drawn.svg"},
        {"big", 256, user / "hicolor/256x256/apps/big.png"},  // the first base folder with that theme folder
        {"loose", 256, pixmaps / "loose.xpm"},
        {absolute.string(), 256, absolute},
        {(root.path() / "elsewhere/none.png").string(), 256, std::nullopt},
        {"../pixmaps/loose", 256, std::nullopt},
        {"nowhere", 256, std::nullopt},
        {"", 256, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(findIconFile(c.icon, bases, c.size), c.file) << c.icon << " at " << c.size;
}

}  // namespace
}  // namespace tolvane::kit
