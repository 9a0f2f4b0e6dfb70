#include "app/settingswindow/SettingsWindowModel.h"

#include "app/store/TolvaneStore.h"

namespace tolvane::app {

SettingsWindowModel::SettingsWindowModel(TolvaneStore& store, QObject* parent) : QObject(parent), store_(store) {
    if (store_.profileManager() != nullptr) {
        profile_ = std::make_unique<gamer::ProfileVaultSettings>(store_, *store_.profileManager());
    }
}

SettingsWindowModel::~SettingsWindowModel() = default;

}  // namespace tolvane::app
