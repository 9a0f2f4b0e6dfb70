#pragma once

#include <QObject>

#include <memory>

#include "app/input/ControllerMonitor.h"
#include "app/profile/ProfileVaultSettings.h"

namespace tolvane::app {

namespace cinema {
class GameFullScreenController;
}
namespace input {
class LauncherInputSettings;
}
class HUDSettings;

// The settings window's model: the shared models its pages edit (the launcher input preferences, the cinema
// controller, the HUD switch), the profile page's status lines, and a controller monitor of the window's own,
// which the window refreshes when it shows and lets follow connections while shown.
class SettingsWindowModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/cinema/GameFullScreenController.h")
    Q_MOC_INCLUDE("app/input/LauncherInputSettings.h")
    Q_MOC_INCLUDE("app/crossover/HUDSettings.h")
    Q_PROPERTY(tolvane::app::input::LauncherInputSettings* inputSettings READ inputSettings CONSTANT)
    Q_PROPERTY(tolvane::app::cinema::GameFullScreenController* fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(tolvane::app::HUDSettings* hudSettings READ hudSettings CONSTANT)
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* monitor READ monitor CONSTANT)
    // Absent without a profile manager.
    Q_PROPERTY(tolvane::app::gamer::ProfileVaultSettings* profile READ profile CONSTANT)

public:
    SettingsWindowModel(input::LauncherInputSettings& inputSettings, cinema::GameFullScreenController& fullScreen,
                        HUDSettings& hudSettings, std::unique_ptr<gamer::ProfileVaultSettings> profile,
                        QObject* parent = nullptr);
    ~SettingsWindowModel() override;

    input::LauncherInputSettings* inputSettings() { return &inputSettings_; }
    cinema::GameFullScreenController* fullScreen() { return &fullScreen_; }
    HUDSettings* hudSettings() { return &hudSettings_; }
    input::ControllerMonitor* monitor() { return &monitor_; }
    gamer::ProfileVaultSettings* profile() { return profile_.get(); }

private:
    input::LauncherInputSettings& inputSettings_;
    cinema::GameFullScreenController& fullScreen_;
    HUDSettings& hudSettings_;
    input::ControllerMonitor monitor_;
    std::unique_ptr<gamer::ProfileVaultSettings> profile_;
};

}  // namespace tolvane::app
