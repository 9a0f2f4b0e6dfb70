/*
 * Passes new values of the machine's facts to publishValue: each setter hands over the object, the
 * stored member, the new value and the change signal belonging to that member. A setter paired
 * with another member's signal would leave the bindings of its own property stale.
 */
#include "app/host/MachineFacts.h"

#include <utility>

#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

void MachineFacts::setHostSnapshot(model::HostSnapshot host) {
    publishValue(this, hostSnapshot_, std::move(host), &MachineFacts::hostSnapshotChanged);
}

void MachineFacts::setSteamOSVMInstalled(bool installed) {
    publishValue(this, steamOSVMInstalled_, installed, &MachineFacts::steamOSVMInstalledChanged);
}

void MachineFacts::setFreeDiskGB(std::optional<double> gigabytes) {
    publishValue(this, freeDiskGB_, gigabytes, &MachineFacts::freeDiskGBChanged);
}

void MachineFacts::setPanelPixelResolution(const QString& resolution) {
    publishValue(this, panelPixelResolution_, resolution, &MachineFacts::panelPixelResolutionChanged);
}

void MachineFacts::setPanelRefreshHz(int hertz) {
    publishValue(this, panelRefreshHz_, hertz, &MachineFacts::panelRefreshHzChanged);
}

}  // namespace tolvane::app
