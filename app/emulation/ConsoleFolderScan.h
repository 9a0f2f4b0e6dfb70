#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

#include <vector>

#include "app/zentaris/ZentarisLibrary.h"
#include "app/zentaris/ZentarisRecords.h"

// The engine's side of the console folder scan: which folders, the limits handed to the library's scanner,
// how the finds of several folders merge and in which order the consoles page lists them, and its texts.
namespace tolvane::app::emulation {

// The usual places of downloaded games that exist now, in this order: the Download and Documents folders and
// the folder archives are unpacked into (ExtractedGames in the support folder).
QStringList defaultScanFolders();

// Scans each folder with the library (depth 4, at most 256 items), one after another. A game found again
// (same file that boots) is listed once, with the fields of its last find; a folder whose answer does not
// decode adds nothing. The list comes ordered by `orderScannedGames`.
std::vector<ZentScannedConsoleItem> scanConsoleFolders(const ZentarisLibrary& lib, const QStringList& folders,
                                                       const QCollator& titleCollator);

// Stable order: family, then system name, both by code point (upper case before lower case), then title by
// `titleCollator`, which the caller makes case-insensitive for its locale.
void orderScannedGames(std::vector<ZentScannedConsoleItem>& games, const QCollator& titleCollator);

// A collator of `locale` that ignores case, for the titles.
QCollator scanTitleCollator(const QLocale& locale);

QString scanningBanner(qsizetype folderCount);
// The outcome line: the number of games after merging and every chosen folder's last name.
QString scanSummary(std::size_t gameCount, const QStringList& folders);

}  // namespace tolvane::app::emulation
