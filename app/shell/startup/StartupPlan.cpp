/*
 * Decides the start-up road from the settings alone, by early returns in order of priority,
 * without side effects.
 */
#include "app/shell/startup/StartupPlan.h"

namespace tolvane::app::startup {

StartupPlan planStartup(const AutomationSettings& settings, bool tutorialCompleted) {
    StartupPlan plan;
    if (settings.renderShots) {
        plan.road = StartupPlan::Road::screenshots;
        return plan;
    }
    if (settings.liveVerifyAppID) {
        plan.road = StartupPlan::Road::liveVerification;
        return plan;
    }
    plan.selectRemotePage = settings.streamSheet;
    if (settings.autoLaunch) {
        // Returning here leaves the tour off even when a step is forced, while the remote page
        // chosen above still applies.
        plan.autoLaunch = true;
        return plan;
    }
    if (settings.tutorialStepPresent) {
        plan.showTutorial = true;
    } else {
        plan.showTutorial = !tutorialCompleted && !settings.streamSheet && !settings.skipTutorial;
    }
    return plan;
}

}  // namespace tolvane::app::startup
