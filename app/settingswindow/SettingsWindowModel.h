#pragma once

#include <QObject>

#include <memory>

#include "app/input/ControllerMonitor.h"
#include "app/profile/ProfileVaultSettings.h"

namespace tolvane::app {

class TolvaneStore;

// The settings window's model: the store whose shared models its pages edit (the launcher input preferences, the
// cinema controller, the HUD switch, the profile), a controller monitor of the window's own, which the window
// refreshes when it shows and lets follow connections while shown, and the profile page's status lines.
class SettingsWindowModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/store/TolvaneStore.h")
    Q_PROPERTY(tolvane::app::TolvaneStore* store READ store CONSTANT)
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* monitor READ monitor CONSTANT)
    // Absent without a profile manager.
    Q_PROPERTY(tolvane::app::gamer::ProfileVaultSettings* profile READ profile CONSTANT)

public:
    explicit SettingsWindowModel(TolvaneStore& store, QObject* parent = nullptr);
    ~SettingsWindowModel() override;

    TolvaneStore* store() { return &store_; }
    input::ControllerMonitor* monitor() { return &monitor_; }
    gamer::ProfileVaultSettings* profile() { return profile_.get(); }

private:
    TolvaneStore& store_;
    input::ControllerMonitor monitor_;
    std::unique_ptr<gamer::ProfileVaultSettings> profile_;
};

}  // namespace tolvane::app
