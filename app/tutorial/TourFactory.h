#pragma once

#include <QObject>

#include <functional>

namespace tolvane::app {
class TolvaneStore;
}

namespace tolvane::app::tutorial {

class SetupTour;

// What the shell does when the user leaves the tour, in this order: the tour counts as completed, the sheet
// closes, the sharing choice the tour recorded becomes the application's and the companion bridge follows it,
// then a full rescan starts (not user-initiated) without anyone waiting for it.
void finishTour(TolvaneStore& store);

// Builds the setup tour each time the shell's sheet shows it, over the store's optimizer and the shared input
// and HUD settings, opening at the step TOLVANE_TUTORIAL_STEP names. The view that takes the tour owns it.
class TourFactory : public QObject {
    Q_OBJECT

public:
    explicit TourFactory(TolvaneStore& store, QObject* parent = nullptr);

    Q_INVOKABLE tolvane::app::tutorial::SetupTour* create();

private:
    TolvaneStore& store_;
};

}  // namespace tolvane::app::tutorial
