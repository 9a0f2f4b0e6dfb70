/*
 * Keeps the streaming host's state for the pages: blocking probes run as background work, and
 * their results come back through setters that emit a signal only when a value changes. A start
 * launches the host detached, then a chain of paused port tests runs until the ports answer or the
 * attempts run out, and a last snapshot closes it. The starting flag stays set for that whole
 * chain and blocks a second start, while the wait number lets each step recognise that it belongs
 * to an older wait.
 */
#include "app/streaming/StreamingModel.h"

#include <QProcess>
#include <QTimer>

#include "app/threads/Background.h"

namespace tolvane::app {
namespace {

QString text(const std::optional<std::string>& value) { return value ? QString::fromStdString(*value) : QString(); }

}  // namespace

StreamingModel::Sources StreamingModel::Sources::system(std::uint16_t streamPort, std::uint16_t controlPagePort) {
    Sources sources;
    sources.snapshot = [streamPort, controlPagePort] { return StreamingProbe::snapshot(streamPort, controlPagePort); };
    // The ports are tested in turn, the second only when the first answers, so one test blocks for
    // at most about 2 s.
    sources.portsAnswer = [streamPort, controlPagePort] {
        return StreamingProbe::portOpen(controlPagePort, "127.0.0.1", 1000) &&
               StreamingProbe::portOpen(streamPort, "127.0.0.1", 1000);
    };
    sources.hostProgram = [] { return StreamingProbe::hostProgram(); };
    return sources;
}

StreamingModel::StreamingModel(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {}

QString StreamingModel::localAddress() const { return text(status_.localAddress); }

QString StreamingModel::tailscaleAddress() const { return text(status_.tailscaleAddress); }

QString StreamingModel::readiness() const { return QString::fromUtf8(bridge::readinessName(status_.readiness())); }

void StreamingModel::refresh() {
    // The flag is set before the probe is queued and cleared after its status is applied, so calls
    // in between add no second probe.
    if (refreshInFlight_ || !sources_.snapshot) return;
    refreshInFlight_ = true;
    inBackground(
        this, [snapshot = sources_.snapshot] { return snapshot(); },
        [](StreamingModel& model, bridge::StreamingStatus status) {
            model.setStatus(status);
            model.refreshInFlight_ = false;
        });
}

void StreamingModel::startHost() {
    if (starting_) return;
    setStarting(true);
    setMessage(QStringLiteral("Starting Sunshine…"));
    const std::optional<std::string> program = sources_.hostProgram ? sources_.hostProgram() : std::nullopt;
    if (!program) {
        setStarting(false);
        setMessage(QStringLiteral("Sunshine is not installed."));
        return;
    }
    QProcess host;
    host.setProgram(QString::fromStdString(*program));
    // A detached process otherwise inherits the application's standard streams and would write
    // into them.
    host.setStandardInputFile(QProcess::nullDevice());
    host.setStandardOutputFile(QProcess::nullDevice());
    host.setStandardErrorFile(QProcess::nullDevice());
    if (!host.startDetached()) {
        setStarting(false);
        setMessage(QStringLiteral("Sunshine could not start: ") + host.errorString());
        return;
    }
    // A launched process need not be listening yet, so the model stays in the starting state until
    // endWait() clears it.
    waitForHost();
}

void StreamingModel::waitForHost() { testPortsAfterPause(++wait_, 1); }

// Runs one test and schedules the next from its result, so tests of one wait never overlap.
// Attempts count from 1 to kWaitAttempts; with a 400 ms interval, 20 pauses make 8 s, plus the
// time the tests take.
void StreamingModel::testPortsAfterPause(std::uint64_t wait, int attempt) {
    QTimer::singleShot(sources_.attemptInterval, this, [this, wait, attempt] {
        // Checked after the pause and again after the test, so an older wait neither probes nor
        // publishes.
        if (wait != wait_) return;
        inBackground(
            this, [portsAnswer = sources_.portsAnswer] { return portsAnswer(); },
            [wait, attempt](StreamingModel& model, bool answered) {
                if (wait != model.wait_) return;
                if (answered) {
                    model.endWait(wait, QStringLiteral("Sunshine is ready. Its page is ") +
                                            QString::fromUtf8(bridge::kStreamingControlPageAddress));
                } else if (attempt < kWaitAttempts) {
                    model.testPortsAfterPause(wait, attempt + 1);
                } else {
                    model.endWait(wait, QStringLiteral("Sunshine did not answer; open it once by hand and allow "
                                                       "screen recording."));
                }
            });
    });
}

void StreamingModel::endWait(std::uint64_t wait, const QString& message) {
    inBackground(
        this, [snapshot = sources_.snapshot] { return snapshot(); },
        [wait, message](StreamingModel& model, bridge::StreamingStatus status) {
            if (wait != model.wait_) return;
            // The status goes first, so a slot on startingChanged already reads the final
            // snapshot; the message still holds the previous text at that moment.
            model.setStatus(status);
            model.setStarting(false);
            model.setMessage(message);
        });
}

void StreamingModel::setStatus(const bridge::StreamingStatus& status) {
    if (status_ == status) return;
    // Stored before the signal, because slots read the new value through the getters.
    status_ = status;
    emit statusChanged();
}

void StreamingModel::setStarting(bool starting) {
    if (starting_ == starting) return;
    starting_ = starting;
    emit startingChanged();
}

void StreamingModel::setMessage(const QString& message) {
    if (message_ == message) return;
    message_ = message;
    emit messageChanged();
}

}  // namespace tolvane::app
