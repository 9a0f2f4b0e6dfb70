/*
 * Ties the input page to the shared monitor and settings: following is on for the model's
 * lifetime, and the Steam flag is a cached answer of the given callback. The monitor, settings and
 * machine facts are held by reference and must outlive the model.
 */
#include "app/input/InputStudioModel.h"

#include "app/host/MachineFacts.h"

namespace tolvane::app::input {

InputStudioModel::InputStudioModel(ControllerMonitor& monitor, LauncherInputSettings& settings,
                                   const MachineFacts& machine, SteamInBottle steamInBottle, QObject* parent)
    : QObject(parent),
      monitor_(monitor),
      settings_(settings),
      machine_(machine),
      steamInBottleNow_(std::move(steamInBottle)) {
    monitor_.setFollowing(true);
    connect(&machine_, &MachineFacts::steamOSVMInstalledChanged, this, &InputStudioModel::steamOSVMInstalledChanged);
    // Replaces the initial false with the real answer before the page can read it.
    checkSteam();
}

InputStudioModel::~InputStudioModel() { monitor_.setFollowing(false); }

bool InputStudioModel::steamOSVMInstalled() const { return machine_.steamOSVMInstalled(); }

void InputStudioModel::pageShown() {
    monitor_.refresh();
    checkSteam();
}

void InputStudioModel::checkSteam() {
    const bool present = steamInBottleNow_();
    // Announces only a changed answer, so repeated checks cause no needless updates.
    if (present == steamInBottle_) return;
    steamInBottle_ = present;
    emit steamInBottleChanged();
}

}  // namespace tolvane::app::input
