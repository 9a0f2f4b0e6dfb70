#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace tolvane::app::importer
