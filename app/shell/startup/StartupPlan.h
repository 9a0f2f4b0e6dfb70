#pragma once

#include "app/shell/startup/AutomationSettings.h"

namespace tolvane::app::startup {

// The one road the window's start-up takes, and what the normal road does around the bootstrap.
struct StartupPlan {
    enum class Road { screenshots, liveVerification, normal };

    Road road = Road::normal;
    // Normal road: select the remote page before the bootstrap.
    bool selectRemotePage = false;
    // Normal road, after the bootstrap: the automatic launch (and no tour decision), else the tour decision.
    bool autoLaunch = false;
    bool showTutorial = false;

    friend bool operator==(const StartupPlan&, const StartupPlan&) = default;
};

// Screenshots first, then a parsable live verification id, then the normal start. The tour shows when a
// step is forced, or on a first run that neither starts on the remote page nor skips it.
StartupPlan planStartup(const AutomationSettings& settings, bool tutorialCompleted);

}  // namespace tolvane::app::startup
