#pragma once

#include <QObject>

#include <functional>

class QDBusConnection;

namespace tolvane::app::platform {

// Runs `beforeSleep` when logind announces that the machine is about to suspend or hibernate (PrepareForSleep
// with true, from org.freedesktop.login1 on the bus), so that what is held in memory only reaches the disk before
// the machine stops. The signal for waking runs nothing; without a bus nothing ever runs. `beforeSleep` runs on
// the watch's thread while the watch lives.
class SleepWatch final : public QObject {
    Q_OBJECT

public:
    SleepWatch(QDBusConnection bus, std::function<void()> beforeSleep, QObject* parent = nullptr);
    // On the system bus, where logind answers.
    explicit SleepWatch(std::function<void()> beforeSleep, QObject* parent = nullptr);

    // Whether the bus took the subscription.
    bool listening() const { return listening_; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    std::function<void()> beforeSleep_;
    bool listening_ = false;
};

}  // namespace tolvane::app::platform
