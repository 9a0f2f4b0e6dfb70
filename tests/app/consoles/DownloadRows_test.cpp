/*
 * Checks how a catalogue of downloads turns into grouped, filtered and counted rows, and which
 * texts, controls and tones a row gets. One helper builds a single entry, and a second builds a
 * fixed catalogue of nine whose order and positions the expected values rely on. The group tests
 * pass that catalogue through the filter and then the grouping, while the row tests build entries
 * of their own. Everything works on plain values, so no test depends on another.
 */
#include "app/consoles/DownloadRows.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/emulation/DownloadSelection.h"

namespace tolvane::app::consoles {
namespace {

using emulation::ZentDownloadCatalogPayload;
using emulation::ZentDownloadEntry;

ZentDownloadEntry entry(std::string id, std::string family, std::string kind, bool installed = false) {
    ZentDownloadEntry e;
    e.id = std::move(id);
    // Reads e.id because the parameter has already been moved from. The id "bi" gives "Name bi",
    // which the filter test later finds with "name bi".
    e.name = "Name " + e.id;
    e.family = std::move(family);
    e.download_kind = std::move(kind);
    e.installed = installed;
    e.tier = "tier";
    e.notes = "notes";
    return e;
}

// The order matters: the Nintendo kinds are mixed so that sorting shows, index 7 is the entry that
// gets systems below, and index 8 is the Other entry that a test picks by position.
std::vector<ZentDownloadEntry> downloadCatalogue() {
    std::vector<ZentDownloadEntry> entries = {
        entry("src", "Nintendo", "source_build"),       entry("gh1", "Nintendo", "github_release"),
        entry("lr1", "Nintendo", "libretro_zip", true), entry("odd", "Nintendo", "torrent"),
        entry("fj", "Nintendo", "forgejo_release"),     entry("bi", "Nintendo", "builtin", true),
        entry("gh2", "Nintendo", "github_release"),     entry("ps", "PlayStation", "libretro_zip"),
        entry("other", "Other", "libretro_zip"),
    };
    entries[7].system_names = {"PlayStation 2", "PS2"};
    entries[7].system_ids = {"ps2"};
    return entries;
}

std::vector<std::string> downloadIDs(const std::vector<ZentDownloadEntry>& entries) {
    std::vector<std::string> result;
    for (const ZentDownloadEntry& e : entries) result.push_back(e.id);
    return result;
}

TEST(DownloadGroups, FamiliesInFixedOrderKindsStableWithinAFamily) {
    const std::vector<DownloadGroup> groups = downloadGroups(downloadCatalogue());
    ASSERT_EQ(groups.size(), 2U) << "the Other family is never listed";
    EXPECT_EQ(groups[0].family, "PlayStation");
    EXPECT_EQ(groups[1].family, "Nintendo");
    // Built-in comes first, then libretro, releases, source builds and unknown kinds. GitHub and
    // Forgejo releases share one rank, so gh1, fj and gh2 keep their catalogue order instead of
    // being split by host.
    EXPECT_EQ(downloadIDs(groups[1].members),
              (std::vector<std::string>{"bi", "lr1", "gh1", "fj", "gh2", "src", "odd"}));
    // Ready counts the installed flags, here lr1 and bi. The total of 7 includes "odd", although
    // its kind is unknown.
    EXPECT_EQ(groups[1].badgeText(), "2/7 Ready");
    EXPECT_FALSE(groups[1].isComplete());
    EXPECT_EQ(groups[0].badgeText(), "0/1 Ready");
}

TEST(DownloadGroups, TheFilterSearchesSystemsAndTheBadgeCountsListedMembers) {
    const std::vector<ZentDownloadEntry> all = downloadCatalogue();
    // The text is trimmed and compared without regard to case, so " pS2 " becomes a search for
    // "ps2", which matches the systems of entry 7 and not its name "Name ps".
    EXPECT_EQ(downloadIDs(filteredDownloads(all, " pS2 ")), (std::vector<std::string>{"ps"}));
    EXPECT_EQ(downloadIDs(filteredDownloads(all, "   ")), downloadIDs(all)) << "blanks are no filter";
    EXPECT_TRUE(filteredDownloads(all, "nothing like it").empty());
    // Filtering comes before grouping, so the badge counts what is left: 1/1 here, where the
    // unfiltered Nintendo group says 2/7.
    const std::vector<DownloadGroup> builtIn = downloadGroups(filteredDownloads(all, "name bi"));
    ASSERT_EQ(builtIn.size(), 1U);
    EXPECT_TRUE(builtIn[0].isComplete());
    EXPECT_EQ(builtIn[0].badgeText(), "1/1 Ready");
}

TEST(DownloadAll, CountsTheWholeCatalogueWhateverTheFilterShows) {
    const std::vector<ZentDownloadEntry> all = downloadCatalogue();
    // gh1, fj, gh2, ps and the unlisted Other entry; not the source build, the unknown kind or installed ones.
    EXPECT_EQ(missingDownloadCount(all), 5);
    EXPECT_TRUE(emulation::isMissingDownload(all[8])) << "an Other entry is downloaded by download-all";
    EXPECT_EQ(downloadAllTitle(false, 5), "Download All Missing (5)");
    EXPECT_TRUE(downloadAllEnabled(false, 5));
    // A running download outranks the count: the same 5 missing entries now give a progress title
    // and a disabled button.
    EXPECT_EQ(downloadAllTitle(true, 5), "Downloading…");
    EXPECT_FALSE(downloadAllEnabled(true, 5));
    EXPECT_EQ(downloadAllTitle(false, 0), "All Installed");
    EXPECT_FALSE(downloadAllEnabled(false, 0));
}

TEST(DownloadHeader, ReadyPillFromTheCatalogueOrTheEngine) {
    // Without a payload the second argument supplies the ready count. Once there is a payload its
    // own two numbers are used and the 7 is ignored.
    EXPECT_EQ(readyPill(std::nullopt, 7).text, "Ready 7/33");
    EXPECT_FALSE(readyPill(std::nullopt, 7).allReady);
    ZentDownloadCatalogPayload payload;
    EXPECT_EQ(readyPill(payload, 7).text, "Ready 0/0");
    EXPECT_TRUE(readyPill(payload, 7).allReady) << "zero of zero is all";
    payload.ready_systems = 12;
    payload.total_systems = 33;
    EXPECT_EQ(readyPill(payload, 7).text, "Ready 12/33");
    EXPECT_FALSE(readyPill(payload, 7).allReady);
}

// The control and the dot rank their inputs differently. For the control, a built-in kind wins
// over a running status, and a running status wins over the installed flag. For the dot the
// installed flag comes first, so case "e" shows installing beside an installed dot. Case "f" shows
// that a finished status text does not replace the flag: the entry still offers a download.
TEST(DownloadRow, TrailingControlAndTones) {
    const std::optional<QString> none;
    const std::optional<QString> running = QStringLiteral("Downloading…");
    const std::optional<QString> done = QStringLiteral("Installed ✓");
    const struct {
        ZentDownloadEntry entry;
        std::optional<QString> status;
        TrailingControl control;
        RowTone dot;
    } cases[] = {
        {entry("a", "Sega", "builtin", true), running, TrailingControl::builtInTag, RowTone::installed},
        {entry("b", "Sega", "builtin"), none, TrailingControl::builtInTag, RowTone::waiting},
        {entry("c", "Sega", "libretro_zip"), running, TrailingControl::installing, RowTone::downloading},
        {entry("d", "Sega", "source_build"), none, TrailingControl::repository, RowTone::waiting},
        {entry("e", "Sega", "source_build", true), running, TrailingControl::installing, RowTone::installed},
        {entry("f", "Sega", "github_release"), done, TrailingControl::download, RowTone::waiting},
        {entry("g", "Sega", "github_release", true), done, TrailingControl::installed, RowTone::installed},
        {entry("h", "Sega", "torrent", true), none, TrailingControl::installed, RowTone::installed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trailingControl(c.entry, c.status), c.control) << c.entry.id;
        EXPECT_EQ(dotTone(c.entry, c.status), c.dot) << c.entry.id;
    }
    // This tone comes from the text alone, so "Installed ✓" counts as installed here although case
    // "f" above keeps a waiting dot with the same text.
    EXPECT_EQ(statusTone("Installed ✓"), RowTone::installed);
    EXPECT_EQ(statusTone("Downloading…"), RowTone::downloading);
    EXPECT_EQ(statusTone("HTTP 404"), RowTone::waiting);
}

TEST(DownloadRow, BadgesSizesAndLines) {
    EXPECT_EQ(kindBadge("builtin"), "Built-In Core");
    EXPECT_EQ(kindBadge("libretro_zip"), "Libretro .so");
    EXPECT_EQ(kindBadge("source_build"), "Source Companion");
    EXPECT_EQ(kindBadge("github_release"), kindBadge("torrent"));
    ZentDownloadEntry e = entry("x", "Sega", "libretro_zip");
    EXPECT_EQ(downloadSizeText(e), "") << "size 0 shows none";
    // The size is capped at the largest signed 64-bit value, about 9.22 × 10^18 bytes. Uncapped,
    // this value would read about 18.4 EB.
    e.installed_size_bytes = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(downloadSizeText(e), "9.22 EB");
    e.system_names = {"Genesis", "Mega Drive"};
    EXPECT_EQ(downloadSystemsLine(e), "Genesis · Mega Drive — notes");
    // The message quotes the text as typed, blanks included, although the filter itself trims
    // them.
    EXPECT_EQ(noMatchText(" ps9 "), "No console engines match “ ps9 ”.");
}

}  // namespace
}  // namespace tolvane::app::consoles
