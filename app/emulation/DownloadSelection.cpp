/*
 * Compares an entry's kind, letter case included, with the three kinds that Download::findAsset
 * can turn into an address.
 */
#include "app/emulation/DownloadSelection.h"

namespace tolvane::app::emulation {

bool isMissingDownload(const ZentDownloadEntry& entry) {
    const std::string& kind = entry.download_kind;
    return !entry.installed && (kind == "libretro_zip" || kind == "github_release" || kind == "forgejo_release");
}

}  // namespace tolvane::app::emulation
