#include "app/webgames/WebGamesStudio.h"

#include <QLoggingCategory>

#include "app/platform/graphics/GlobalShareContext.h"
#include "app/platform/process/SelfSetVariables.h"
#include "app/shell/PageModels.h"
#include "app/store/TolvaneStore.h"
#include "app/webgames/BrowserEngineLibrary.h"
#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGamesWorkspaceModel.h"
#include "app/webgames/WebViewHost.h"

namespace tolvane::app::webgames {
namespace {

Q_LOGGING_CATEGORY(webGamesStudioLog, "tolvane.webgames")

}  // namespace

StudioExtension studioExtension() {
    StudioExtension extension;
    extension.beforeApplication = [] {
        if (platform::switchOffWebEngineSandboxAsRoot()) {
            qCWarning(webGamesStudioLog) << "running as root: the web views start with the browser engine's sandbox "
                                            "switched off, as the engine runs as root no other way";
        }
        prepareForBrowserEngine();
    };
    extension.attach = [](TolvaneStore& store, PageModels& pageModels) {
        auto* browser = new WebGameBrowserController;
        store.adoptWebBrowser(browser);
        WebViewHost::registerQmlType();
        pageModels.add(StudioSection::webGames, [browser](TolvaneStore& given) {
            // The hub's controller chip follows each controller's connection and disconnection from the first time
            // the hub is shown to the end of the run: the game controllers' library starts then, not with the window.
            browser->followControllers();
            // The hub's page holds the engine's view, which cannot be made without a context to share.
            platform::provideGlobalShareContext();
            return new WebGamesWorkspaceModel(*browser, given.playtime(), given.profileManager(), given.fullScreen());
        });
    };
    return extension;
}

}  // namespace tolvane::app::webgames
