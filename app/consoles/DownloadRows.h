#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::consoles {

// The downloads tab's groups, in display order; an entry is listed under the one its family names exactly.
inline constexpr std::array<std::string_view, 5> kDownloadFamilies = {"PlayStation", "Nintendo", "Sega", "Xbox",
                                                                      "Classic & Arcade"};

struct DownloadGroup {
    std::string family;
    // The members in kind order, catalogue order kept among equal kinds.
    std::vector<emulation::ZentDownloadEntry> members;
    int installedCount = 0;

    // The group's badge: "{installed}/{members} Ready", green when every member is installed.
    QString badgeText() const;
    bool isComplete() const { return installedCount == static_cast<int>(members.size()); }
};

// Where an entry stands in its group: built-in cores first, then libretro cores, then released engines, then
// source companions and unknown kinds.
int kindOrder(const std::string& downloadKind);

// The entry's kind badge.
QString kindBadge(const std::string& downloadKind);

// The entries that pass the filter (name, family, id, tier, system names and ids joined with blanks, notes).
std::vector<emulation::ZentDownloadEntry> filteredDownloads(const std::vector<emulation::ZentDownloadEntry>& entries,
                                                            const QString& filterText);

// The shown groups of the filtered entries; a group with no member is left out.
std::vector<DownloadGroup> downloadGroups(const std::vector<emulation::ZentDownloadEntry>& filtered);

// How many entries of the whole catalogue "download all" would fetch, whatever the filter shows.
int missingDownloadCount(const std::vector<emulation::ZentDownloadEntry>& entries);

// The header's ready pill: the catalogue's ready and total systems, or the engine's ready count of 33 while no
// catalogue is loaded. Green when all are ready.
struct ReadyPill {
    QString text;
    bool allReady = false;
};
ReadyPill readyPill(const std::optional<emulation::ZentDownloadCatalogPayload>& catalog, int readySystemsCount);

// The download-all button's title and whether it can be pressed.
QString downloadAllTitle(bool isDownloadingAll, int missing);
bool downloadAllEnabled(bool isDownloadingAll, int missing);

// What ends a row, first match: the built-in tag, the progress of a running download, the repository button of
// a source companion, the download button while not installed, else "Installed" with the update button.
enum class TrailingControl { builtInTag, installing, repository, download, installed };
TrailingControl trailingControl(const emulation::ZentDownloadEntry& entry, const std::optional<QString>& status);

// Whether the status text says the entry is being downloaded.
bool isDownloading(const std::optional<QString>& status);

// The tint of a row's dot and of its status line.
enum class RowTone { installed, downloading, waiting };
RowTone dotTone(const emulation::ZentDownloadEntry& entry, const std::optional<QString>& status);
RowTone statusTone(const QString& status);

// The installed size in decimal units; none for an entry whose size is 0.
QString downloadSizeText(const emulation::ZentDownloadEntry& entry);

// The systems joined with " · ", then " — " and the notes.
QString downloadSystemsLine(const emulation::ZentDownloadEntry& entry);

// The empty list's sentence, with the filter exactly as typed.
QString noMatchText(const QString& filterText);

}  // namespace tolvane::app::consoles
