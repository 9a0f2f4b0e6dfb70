/*
 * Creates the change counter on first use, and every caller shares it.
 */
#include "app/offline/OfflineStore.h"

#include "app/offline/GuiThread.h"

namespace tolvane::app {

OfflineStore& OfflineStore::shared() {
    static OfflineStore* store = onGuiThread(new OfflineStore());
    return *store;
}

}  // namespace tolvane::app
