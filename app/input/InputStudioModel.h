#pragma once

#include <QObject>

#include <functional>

#include "app/input/ControllerMonitor.h"
#include "app/input/LauncherInputSettings.h"

namespace tolvane::app {

class MachineFacts;

namespace input {

// The input page's model: the shared controller monitor, which follows connections while the page exists, the
// shared input preferences, and whether Steam is in the chosen bottle (looked at again when the page shows and
// after each rescan, which whoever builds the page tells it of through checkSteam). Built by the route with the
// page.
class InputStudioModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* controllers READ controllers CONSTANT)
    Q_PROPERTY(tolvane::app::input::LauncherInputSettings* settings READ settings CONSTANT)
    Q_PROPERTY(bool steamInBottle READ steamInBottle NOTIFY steamInBottleChanged)
    // Whether the SteamOS engine is installed (the machine's published flag).
    Q_PROPERTY(bool steamOSVMInstalled READ steamOSVMInstalled NOTIFY steamOSVMInstalledChanged)

public:
    // Whether Steam's executable is in the chosen bottle now.
    using SteamInBottle = std::function<bool()>;

    InputStudioModel(ControllerMonitor& monitor, LauncherInputSettings& settings, const MachineFacts& machine,
                     SteamInBottle steamInBottle, QObject* parent = nullptr);
    ~InputStudioModel() override;

    ControllerMonitor* controllers() { return &monitor_; }
    LauncherInputSettings* settings() { return &settings_; }
    bool steamInBottle() const { return steamInBottle_; }
    bool steamOSVMInstalled() const;

    // The page came on screen: the controllers and Steam's executable are looked at again.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void checkSteam();

signals:
    void steamInBottleChanged();
    void steamOSVMInstalledChanged();

private:
    ControllerMonitor& monitor_;
    LauncherInputSettings& settings_;
    const MachineFacts& machine_;
    SteamInBottle steamInBottleNow_;
    bool steamInBottle_ = false;
};

}  // namespace input
}  // namespace tolvane::app
