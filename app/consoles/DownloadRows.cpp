/*
 * Turns the download catalogue into what the downloads tab shows. The entries are first filtered,
 * then split by family into groups sorted by kind, each with its installed count. The header's
 * figures are worked out separately from the groups. A row's control and tints come from the
 * entry's own fields together with its optional status text. Nothing here keeps state, so the
 * texts and groups must be built again when the catalogue, filter or status changes.
 */
#include "app/consoles/DownloadRows.h"

#include <algorithm>

#include "app/consoles/ConsoleQuery.h"
#include "app/consoles/InspectorLines.h"
#include "app/emulation/DownloadSelection.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::consoles {

namespace {

using emulation::ZentDownloadEntry;

// One matching field is enough. System names and ids are each joined into one text first, so the
// lists are searched like plain fields.
bool passes(const ZentDownloadEntry& entry, const QString& query) {
    return fieldHolds(entry.name, query) || fieldHolds(entry.family, query) || fieldHolds(entry.id, query) ||
           fieldHolds(entry.tier, query) || fieldHolds(joined(entry.system_names, " "), query) ||
           fieldHolds(joined(entry.system_ids, " "), query) || fieldHolds(entry.notes, query);
}

// The length is passed on because a string_view need not end in a null character.
QString worded(std::string_view text) {
    const std::string_view here = text::platformWordingOfFixedText(text);
    return QString::fromUtf8(here.data(), static_cast<qsizetype>(here.size()));
}

}  // namespace

// Three installed of five members reads "3/5 Ready". The count is the stored one, so it must be
// set again if the members change.
QString DownloadGroup::badgeText() const {
    return QString::number(installedCount) + QLatin1Char('/') + QString::number(members.size()) +
           QStringLiteral(" Ready");
}

// Only the relative size of these numbers matters, as the sort key in downloadGroups. Both release
// kinds share 2, so neither is put before the other.
int kindOrder(const std::string& downloadKind) {
    if (downloadKind == "builtin") return 0;
    if (downloadKind == "libretro_zip") return 1;
    if (downloadKind == "github_release" || downloadKind == "forgejo_release") return 2;
    return 3;
}

// Release kinds and unknown kinds alike fall through to "Standalone Engine", although kindOrder
// places unknown kinds last, beside the source companions.
QString kindBadge(const std::string& downloadKind) {
    if (downloadKind == "builtin") return QStringLiteral("Built-In Core");
    if (downloadKind == "libretro_zip") return worded("Libretro .dylib");
    if (downloadKind == "source_build") return QStringLiteral("Source Companion");
    return QStringLiteral("Standalone Engine");
}

std::vector<ZentDownloadEntry> filteredDownloads(const std::vector<ZentDownloadEntry>& entries,
                                                 const QString& filterText) {
    const QString query = filterQuery(filterText);
    // Without a query the whole list is copied, order unchanged.
    if (query.isEmpty()) return entries;
    std::vector<ZentDownloadEntry> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [&](const ZentDownloadEntry& entry) { return passes(entry, query); });
    return kept;
}

// Expects entries that are already filtered, so badges count only the members that pass the
// filter, not the whole family.
std::vector<DownloadGroup> downloadGroups(const std::vector<ZentDownloadEntry>& filtered) {
    std::vector<DownloadGroup> groups;
    // Walking the fixed family list, not the entries, gives the groups their display order. An
    // entry whose family is not in that list lands in no group.
    for (const std::string_view family : kDownloadFamilies) {
        DownloadGroup group{std::string(family), {}, 0};
        std::copy_if(filtered.begin(), filtered.end(), std::back_inserter(group.members),
                     [&](const ZentDownloadEntry& entry) { return entry.family == family; });
        if (group.members.empty()) continue;
        // The sort must be stable to keep catalogue order among equal kinds: source_build,
        // libretro_zip A, builtin, libretro_zip B becomes builtin, A, B, source_build.
        std::stable_sort(group.members.begin(), group.members.end(),
                         [](const ZentDownloadEntry& left, const ZentDownloadEntry& right) {
                             return kindOrder(left.download_kind) < kindOrder(right.download_kind);
                         });
        group.installedCount =
            static_cast<int>(std::count_if(group.members.begin(), group.members.end(),
                                           [](const ZentDownloadEntry& entry) { return entry.installed; }));
        // The group is moved, so it must not be read after this line.
        groups.push_back(std::move(group));
    }
    return groups;
}

int missingDownloadCount(const std::vector<ZentDownloadEntry>& entries) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), emulation::isMissingDownload));
}

// Without a catalogue and with 12 ready systems the pill reads "Ready 12/33" and is not marked all
// ready; 33 would mark it.
ReadyPill readyPill(const std::optional<emulation::ZentDownloadCatalogPayload>& catalog, int readySystemsCount) {
    const std::int64_t ready = catalog ? catalog->ready_systems : readySystemsCount;
    const std::int64_t total = catalog ? catalog->total_systems : 33;
    return {QStringLiteral("Ready ") + QString::number(ready) + QLatin1Char('/') + QString::number(total),
            ready == total};
}

// The running state is tested first, so the title stays "Downloading…" whatever the count does
// meanwhile. Otherwise 3 missing entries give "Download All Missing (3)" and 0 gives "All
// Installed".
QString downloadAllTitle(bool isDownloadingAll, int missing) {
    if (isDownloadingAll) return QStringLiteral("Downloading…");
    if (missing < 1) return QStringLiteral("All Installed");
    return QStringLiteral("Download All Missing (") + QString::number(missing) + QLatin1Char(')');
}

bool downloadAllEnabled(bool isDownloadingAll, int missing) { return missing > 0 && !isDownloadingAll; }

// The status is recognised by its opening word, case included, so whoever writes status texts must
// keep that beginning. No status counts as not downloading.
bool isDownloading(const std::optional<QString>& status) {
    return status && status->startsWith(QStringLiteral("Downloading"));
}

// The order decides the overlaps: a source companion shows progress while its status says so, and
// otherwise its repository button even when installed. An installed entry being fetched again
// shows progress too.
TrailingControl trailingControl(const ZentDownloadEntry& entry, const std::optional<QString>& status) {
    if (entry.download_kind == "builtin") return TrailingControl::builtInTag;
    if (isDownloading(status)) return TrailingControl::installing;
    if (entry.download_kind == "source_build") return TrailingControl::repository;
    if (!entry.installed) return TrailingControl::download;
    return TrailingControl::installed;
}

// Installed wins over a running download here, so the dot of an installed entry keeps its tint
// during an update, while trailingControl shows the progress.
RowTone dotTone(const ZentDownloadEntry& entry, const std::optional<QString>& status) {
    if (entry.installed) return RowTone::installed;
    return isDownloading(status) ? RowTone::downloading : RowTone::waiting;
}

// Judges by the text alone: a check mark anywhere in it wins, even if the text begins with
// "Downloading".
RowTone statusTone(const QString& status) {
    if (status.contains(QStringLiteral("✓"))) return RowTone::installed;
    return isDownloading(status) ? RowTone::downloading : RowTone::waiting;
}

QString downloadSizeText(const ZentDownloadEntry& entry) {
    return entry.installed_size_bytes != 0 ? clampedByteCountText(entry.installed_size_bytes) : QString();
}

QString downloadSystemsLine(const ZentDownloadEntry& entry) {
    return QString::fromStdString(joined(entry.system_names, " · ") + " — " + entry.notes);
}

QString noMatchText(const QString& filterText) {
    return QStringLiteral("No console engines match “") + filterText + QStringLiteral("”.");
}

}  // namespace tolvane::app::consoles
