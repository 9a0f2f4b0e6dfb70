/*
 * Gathers the models the settings pages edit: three are held by reference and must outlive this
 * object, while the profile model is moved in, owned here and possibly null.
 */
#include "app/settingswindow/SettingsWindowModel.h"

namespace tolvane::app {

SettingsWindowModel::SettingsWindowModel(input::LauncherInputSettings& inputSettings,
                                         cinema::GameFullScreenController& fullScreen, HUDSettings& hudSettings,
                                         std::unique_ptr<gamer::ProfileVaultSettings> profile, QObject* parent)
    : QObject(parent),
      inputSettings_(inputSettings),
      fullScreen_(fullScreen),
      hudSettings_(hudSettings),
      profile_(std::move(profile)) {}

SettingsWindowModel::~SettingsWindowModel() = default;

}  // namespace tolvane::app
