#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tolvane::app::platform {

// Turns the signals with which a session or a user asks the process to stop (SIGTERM, SIGINT, SIGHUP) into a
// Qt signal on the GUI thread, so the event loop can end the normal way and everything that runs at quit
// (queued file writes above all) still runs. The handler only writes the signal's number into a pipe; the
// notifier reads it in the event loop. Each handler fires once: a second signal of the same kind while the
// application is still quitting takes the default action and ends the process at once. A signal that was
// ignored when the process started (as under nohup) stays ignored.
// One instance at a time; the previous handlers come back when it goes.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be installed; the default actions then stay.
    bool isActive() const { return active_; }

signals:
    void quitRequested(int signalNumber);

private:
    void readPending();

    bool active_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tolvane::app::platform
