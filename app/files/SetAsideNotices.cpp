/*
 * Creates the shared notifier on first use; concurrent first calls wait for it.
 */
#include "app/files/SetAsideNotices.h"

namespace tolvane::app::statefiles {

SetAsideNotices& SetAsideNotices::shared() {
    static SetAsideNotices instance;
    return instance;
}

}  // namespace tolvane::app::statefiles
