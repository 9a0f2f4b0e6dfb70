#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/discs/DiscImages.h"

namespace tolvane::app::importer {

// The words of a title a companion disc's name should hold: lower case, split at everything that is not a
// letter or digit, pieces of at least two characters that are no stop word ("the", "edition", "v1", ...); when
// that leaves none, every piece.
std::vector<std::string> companionTitleWords(std::string_view title);

// The disc image (iso, dmg, cdr; never a .nkit image) at most two folders below `downloads` whose name holds
// the title's words: all of them, or all but one when there are three or more (and at least two). The one
// holding the most words wins, the first met on a tie. Hidden items are skipped.
std::optional<std::filesystem::path> findCompanionDiscImage(std::string_view title,
                                                            const std::filesystem::path& downloads);

// The target of a game whose disc now shows at `newMount`: the same place below the new mount point when it
// lay below `oldMount` (a whole folder of it: /media/GAME does not hold /media/GAME 2/x); absent otherwise.
std::optional<std::filesystem::path> targetOnNewMount(const std::string& oldMount,
                                                      const std::filesystem::path& newMount, const std::string& target);

// A game's disc made available before its launch: the image, the folder it shows at, and whether this launch
// attached it (false: it was attached already).
struct CompanionDisc {
    std::filesystem::path image;
    std::filesystem::path mountPoint;
    bool attachedNow = false;
};

// Blocks; never on the GUI thread. The disc is the game's own image when that file exists, else the best
// companion image in `downloads` for the title. When it is not attached yet, `mounting` is told and the image
// mounted; either way the volume gets a drive link by `linkDrive`. Absent without a disc or when it cannot be
// mounted (an encrypted image, for one): the launch goes on without a disc.
std::optional<CompanionDisc> prepareCompanionDisc(const std::optional<std::string>& ownImage, std::string_view title,
                                                  const std::filesystem::path& downloads,
                                                  const platform::discs::DiscTools& tools,
                                                  const std::function<void(const std::filesystem::path&)>& mounting,
                                                  const std::function<void(const std::filesystem::path&)>& linkDrive);

}  // namespace tolvane::app::importer
