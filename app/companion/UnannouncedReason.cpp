/*
 * Maps the announcer's state to a short reason, with the daemon's own error added when it refused.
 */
#include "app/companion/UnannouncedReason.h"

namespace tolvane::app {

QString unannouncedReason(bool announcing, platform::ServiceAnnouncer::State state, const QString& error) {
    using State = platform::ServiceAnnouncer::State;
    // Tested before the state, which says nothing useful when no announcement is wanted.
    if (!announcing) return QStringLiteral("announcing is switched off");
    switch (state) {
    case State::announced: return QString();
    case State::idle:
    case State::waiting: return QStringLiteral("waiting for the avahi daemon");
    case State::settling: return QStringLiteral("the avahi daemon is settling this machine's name on the network");
    case State::daemonMissing: return QStringLiteral("the avahi daemon is not running");
    case State::failed: break;
    }
    // The error is used for this state only: "x" gives "the avahi daemon refused it (x)".
    return error.isEmpty() ? QStringLiteral("the avahi daemon refused it")
                           : QStringLiteral("the avahi daemon refused it (") + error + QLatin1Char(')');
}

}  // namespace tolvane::app
