#pragma once

#include <QString>

#include "app/platform/network/ServiceAnnouncer.h"

namespace tolvane::app {

// Why a running bridge cannot be found on the local network by its name, in the words of the support report and
// the remote page's service line ("the avahi daemon is not running"); empty while it is announced.
// `announcing` is false for a bridge made not to announce itself at all.
QString unannouncedReason(bool announcing, platform::ServiceAnnouncer::State state, const QString& error);

}  // namespace tolvane::app
