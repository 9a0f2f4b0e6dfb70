#include "app/platform/signals/QuitSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace tolvane::app::platform {

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGINT, SIGHUP};

// Shared with the handler, which may only touch async-signal-safe state.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kQuitSignals.size()];

extern "C" void onQuitSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a pending request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool openPipe() {
    if (::pipe(pipeEnds) != 0) return false;
    for (const int end : pipeEnds) {
        const int flags = ::fcntl(end, F_GETFL);
        if (flags < 0 || ::fcntl(end, F_SETFL, flags | O_NONBLOCK) != 0 || ::fcntl(end, F_SETFD, FD_CLOEXEC) != 0) {
            return false;
        }
    }
    return true;
}

void closePipe() {
    for (int& end : pipeEnds) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0) return;  // another instance owns the handlers
    if (!openPipe()) {
        closePipe();
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    active_ = true;
    for (std::size_t index = 0; index < kQuitSignals.size(); ++index) {
        // A signal ignored at start stays ignored: whoever started the process (nohup, a session manager) chose so.
        if (::sigaction(kQuitSignals[index], nullptr, &previous[index]) != 0) {
            active_ = false;
            continue;
        }
        if (previous[index].sa_handler == SIG_IGN) continue;
        if (::sigaction(kQuitSignals[index], &action, nullptr) != 0) active_ = false;
    }
}

QuitSignals::~QuitSignals() {
    if (!notifier_) return;
    for (std::size_t index = 0; index < kQuitSignals.size(); ++index)
        ::sigaction(kQuitSignals[index], &previous[index], nullptr);
    notifier_.reset();
    closePipe();
}

void QuitSignals::readPending() {
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) emit quitRequested(byte);
}

}  // namespace tolvane::app::platform
