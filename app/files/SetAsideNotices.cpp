#include "app/files/SetAsideNotices.h"

namespace tolvane::app::storefiles {

SetAsideNotices& SetAsideNotices::shared() {
    static SetAsideNotices instance;
    return instance;
}

}  // namespace tolvane::app::storefiles
