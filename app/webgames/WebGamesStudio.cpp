#include "app/webgames/WebGamesStudio.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include "app/shell/PageModels.h"
#include "app/store/TolvaneStore.h"
#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGamesWorkspaceModel.h"
#include "app/webgames/WebViewHost.h"

namespace tolvane::app::webgames {

StudioExtension studioExtension() {
    StudioExtension extension;
    extension.beforeApplication = [] { QtWebEngineQuick::initialize(); };
    extension.attach = [](TolvaneStore& store, PageModels& pageModels) {
        auto* browser = new WebGameBrowserController;
        store.adoptWebBrowser(browser);
        WebViewHost::registerQmlType();
        pageModels.add(StudioSection::webGames, [browser](TolvaneStore& given) {
            // The hub's controller chip follows each controller's connection and disconnection from the first time
            // the hub is shown to the end of the run: the game controllers' library starts then, not with the window.
            browser->followControllers();
            return new WebGamesWorkspaceModel(*browser, given.playtime(), given.profileManager(), given.fullScreen());
        });
    };
    return extension;
}

}  // namespace tolvane::app::webgames
