#include "app/tutorial/TourFactory.h"

#include <QPointer>
#include <QTimer>

#include "app/input/LauncherInputSettings.h"
#include "app/model/AppModel.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "app/store/TolvaneStore.h"
#include "app/tutorial/SetupTour.h"

namespace tolvane::app::tutorial {

void finishTour(TolvaneStore& store) {
    Defaults::write(prefs::kTutorialCompleted, true);
    store.setShowTutorial(false);
    store.appModel()->setShareLibrary(Defaults::read(prefs::kShareLibrary));
    store.syncBridgeBinding();
    QTimer::singleShot(0, &store, [target = QPointer<TolvaneStore>(&store)] {
        if (target) target->refreshEverything(false);
    });
}

TourFactory::TourFactory(TolvaneStore& store, QObject* parent) : QObject(parent), store_(store) {}

SetupTour* TourFactory::create() {
    return new SetupTour(*store_.optimizer(), *store_.steamLibrary(), input::LauncherInputSettings::shared(),
                         *store_.hudSettings(), std::nullopt,
                         qEnvironmentVariable("TOLVANE_TUTORIAL_STEP").toStdString(), TourFacts::system(),
                         [&store = store_] { finishTour(store); });
}

}  // namespace tolvane::app::tutorial
