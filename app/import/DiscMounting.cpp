/*
 * Mounts a disc image and turns a failed outcome into a GameImportError with its reason, so
 * callers get either a mount or an exception.
 */
#include "app/import/DiscMounting.h"

#include "app/import/ImporterVocabulary.h"

namespace tolvane::app::importer {

platform::discs::DiscMount mountDiscImageWithOrigin(const std::filesystem::path& image,
                                                    const platform::discs::DiscTools& tools) {
    platform::discs::MountOutcome outcome = platform::discs::mountDiscImage(image, tools);
    if (!outcome.mount) throw GameImportError::mountFailed(outcome.failure);
    return *outcome.mount;
}

}  // namespace tolvane::app::importer
