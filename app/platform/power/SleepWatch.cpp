/*
 * Subscribes to a logind signal over D-Bus and passes its "going to sleep" half on to a stored
 * callback, which must not be empty.
 */
#include "app/platform/power/SleepWatch.h"

#include <QDBusConnection>

#include <utility>

namespace tolvane::app::platform {

SleepWatch::SleepWatch(QDBusConnection bus, std::function<void()> beforeSleep, QObject* parent)
    : QObject(parent), beforeSleep_(std::move(beforeSleep)) {
    if (!bus.isConnected()) return;
    // Qt matches the slot by this text, so `prepareForSleep` has to stay a slot taking one bool.
    listening_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

SleepWatch::SleepWatch(std::function<void()> beforeSleep, QObject* parent)
    : SleepWatch(QDBusConnection::systemBus(), std::move(beforeSleep), parent) {}

void SleepWatch::prepareForSleep(bool sleeping) {
    if (sleeping) beforeSleep_();
}

}  // namespace tolvane::app::platform
