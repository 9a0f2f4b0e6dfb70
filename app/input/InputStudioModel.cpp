#include "app/input/InputStudioModel.h"

#include "app/store/TolvaneStore.h"

namespace tolvane::app::input {

InputStudioModel::InputStudioModel(TolvaneStore& store, QObject* parent)
    : QObject(parent), store_(store), monitor_(*store.controllerMonitor()), settings_(*store.inputSettings()) {
    monitor_.setFollowing(true);
    connect(&store_, &TolvaneStore::refreshFinished, this, &InputStudioModel::checkSteam);
    connect(store_.machine(), &MachineFacts::steamOSVMInstalledChanged, this,
            &InputStudioModel::steamOSVMInstalledChanged);
    checkSteam();
}

InputStudioModel::~InputStudioModel() { monitor_.setFollowing(false); }

bool InputStudioModel::steamOSVMInstalled() const { return store_.machine()->steamOSVMInstalled(); }

void InputStudioModel::pageShown() {
    monitor_.refresh();
    checkSteam();
}

void InputStudioModel::checkSteam() {
    const bool present = store_.wineFacts().steamInBottle;
    if (present == steamInBottle_) return;
    steamInBottle_ = present;
    emit steamInBottleChanged();
}

}  // namespace tolvane::app::input
