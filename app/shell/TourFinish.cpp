/*
 * Ends the tour and builds the factory whose finish callback does so. Both functions borrow the
 * store, which must outlive the factory because the callback holds a reference to it.
 */
#include "app/shell/TourFinish.h"

#include <QPointer>
#include <QTimer>

#include "app/engine/AppModel.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

void finishTour(TolvaneStore& store) {
    Defaults::write(prefs::kTutorialCompleted, true);
    store.setShowTutorial(false);
    store.appModel()->setShareLibrary(Defaults::read(prefs::kShareLibrary));
    store.syncBridgeBinding();
    // The zero delay runs the rescan from the event loop, after this call has returned; the
    // pointer is checked then in case the store is gone.
    QTimer::singleShot(0, &store, [target = QPointer<TolvaneStore>(&store)] {
        if (target) target->refreshEverything(false);
    });
}

std::unique_ptr<tutorial::TourFactory> makeTourFactory(TolvaneStore& store) {
    return std::make_unique<tutorial::TourFactory>(*store.optimizer(), *store.gameLauncher(), *store.steamLibrary(),
                                                   *store.hudSettings(), [&store] { finishTour(store); });
}

}  // namespace tolvane::app
