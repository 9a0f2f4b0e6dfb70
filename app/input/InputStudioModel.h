#pragma once

#include <QObject>

#include "app/input/ControllerMonitor.h"
#include "app/input/LauncherInputSettings.h"

namespace tolvane::app {

class TolvaneStore;

namespace input {

// The input page's model: the store's controller monitor, which follows connections while the page exists, the
// shared input preferences, and whether Steam is in the chosen bottle (looked at again when the page shows and
// after each rescan). Built by the route with the page.
class InputStudioModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/store/TolvaneStore.h")
    Q_PROPERTY(tolvane::app::TolvaneStore* store READ store CONSTANT)
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* controllers READ controllers CONSTANT)
    Q_PROPERTY(tolvane::app::input::LauncherInputSettings* settings READ settings CONSTANT)
    Q_PROPERTY(bool steamInBottle READ steamInBottle NOTIFY steamInBottleChanged)
    // Whether the SteamOS engine is installed (the store's published flag).
    Q_PROPERTY(bool steamOSVMInstalled READ steamOSVMInstalled NOTIFY steamOSVMInstalledChanged)

public:
    explicit InputStudioModel(TolvaneStore& store, QObject* parent = nullptr);
    ~InputStudioModel() override;

    TolvaneStore* store() { return &store_; }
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
    TolvaneStore& store_;
    ControllerMonitor& monitor_;
    LauncherInputSettings& settings_;
    bool steamInBottle_ = false;
};

}  // namespace input
}  // namespace tolvane::app
