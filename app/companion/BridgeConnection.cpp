/*
 * Drives one non-blocking socket through reading, sending, draining and closed. Incoming bytes
 * gather in a buffer and are announced by signals until the owner calls sendAndClose(), which
 * writes the pieces, ends the sending side and then discards input until the peer closes. Phases
 * only move forward, and errors, the guard timer and abort() all end in close(), which schedules
 * the object's deletion. The object must live on a thread with an event loop, since the notifiers
 * and the deletion depend on it.
 */
#include "app/companion/BridgeConnection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tolvane::app {
namespace {

// Gives a null address when the peer can't be read, for instance because it has already gone.
QHostAddress peerOf(int descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

// An interrupted call counts as "try later" too: the data or room is still there, so the notifier
// fires again. Call it right after the failed call, before errno changes.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// An answer has a few pieces (the head, the document's opening, its games and its close): one send takes them all.
constexpr std::size_t kPiecesPerSend = 8;

}  // namespace

BridgeConnection::BridgeConnection(qintptr descriptor, QObject* parent)
    : QObject(parent),
      descriptor_(static_cast<int>(descriptor)),
      peer_(peerOf(descriptor_)),
      readNotifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      writeNotifier_(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    // Notifiers start enabled. Reading waits for startReading(), so the owner can connect its
    // signals first, and a write notifier left on would fire constantly while the socket has room.
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    connect(readNotifier_, &QSocketNotifier::activated, this, &BridgeConnection::readable);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &BridgeConnection::writable);
}

BridgeConnection::~BridgeConnection() {
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    // close() sets the descriptor to -1, so it is not closed a second time here, when the number
    // may already belong to another socket.
    if (descriptor_ >= 0) ::close(descriptor_);
}

void BridgeConnection::startReading(qsizetype limit) {
    limit_ = limit;
    readNotifier_->setEnabled(true);
}

void BridgeConnection::readable() {
    if (phase_ == Phase::reading) {
        readRequest();
    } else if (phase_ == Phase::draining) {
        drain();
    }
}

void BridgeConnection::readRequest() {
    bool grew = false;
    while (received_.size() < limit_) {
        std::array<char, 16384> chunk{};
        // Never asks for more than the limit leaves: with a limit of 20000, the first read takes
        // at most 16384 bytes and, if that was filled, the next at most 3616.
        const qsizetype room = std::min<qsizetype>(limit_ - received_.size(), chunk.size());
        const ssize_t count = ::recv(descriptor_, chunk.data(), static_cast<std::size_t>(room), 0);
        if (count > 0) {
            received_.append(chunk.data(), count);
            grew = true;
            continue;
        }
        if (count < 0 && wouldBlock()) break;
        readNotifier_->setEnabled(false);
        // Bytes that came just before the end or the error are announced first. The receiver may
        // answer or abort in that signal, which changes the phase, and then the end is no longer
        // reported.
        if (grew) emit arrived();
        if (phase_ != Phase::reading) return;
        if (count == 0) {
            emit peerEnded();
        } else {
            emit failed();
        }
        return;
    }
    // With a full buffer nothing more is read, so a notifier left on would fire again and again
    // for the waiting bytes.
    if (received_.size() >= limit_) readNotifier_->setEnabled(false);
    if (grew || received_.size() >= limit_) emit arrived();
}

void BridgeConnection::sendAndClose(QByteArrayList pieces, std::chrono::milliseconds guard) {
    if (phase_ == Phase::closed) return;
    phase_ = Phase::sending;
    readNotifier_->setEnabled(false);
    outbox_ = std::move(pieces);
    piece_ = 0;
    sent_ = 0;
    // The guard is a timer of the connection's own, so it goes when the connection does. A detached single-shot
    // timer would stay registered with the thread until it fires, and thousands of answers a second would leave
    // thousands of them in the thread's timer list, which every timer start and stop walks.
    auto* guardTimer = new QTimer(this);
    guardTimer->setSingleShot(true);
    connect(guardTimer, &QTimer::timeout, this, &BridgeConnection::close);
    guardTimer->start(guard);
    // Tries at once; the write notifier is needed only when the socket can't take everything now.
    writable();
}

void BridgeConnection::writable() {
    for (;;) {
        // Steps over empty pieces, which would otherwise make a send of no bytes.
        while (piece_ < outbox_.size() && sent_ == outbox_[piece_].size()) {
            ++piece_;
            sent_ = 0;
        }
        if (piece_ == outbox_.size()) break;
        std::array<iovec, kPiecesPerSend> vectors{};
        std::size_t count = 0;
        for (qsizetype index = piece_; index < outbox_.size() && count < vectors.size(); ++index) {
            const qsizetype skip = index == piece_ ? sent_ : 0;
            // The kernel only reads these bytes; iovec has no const form.
            vectors[count].iov_base = const_cast<char*>(outbox_[index].constData() + skip);
            vectors[count].iov_len = static_cast<std::size_t>(outbox_[index].size() - skip);
            ++count;
        }
        msghdr message{};
        message.msg_iov = vectors.data();
        message.msg_iovlen = count;
        ssize_t taken = ::sendmsg(descriptor_, &message, MSG_NOSIGNAL);
        if (taken < 0) {
            if (wouldBlock()) {
                writeNotifier_->setEnabled(true);
                return;
            }
            close();
            return;
        }
        // Spreads what the kernel took over the pieces. With pieces of 100 and 5000 bytes and 1100
        // taken, the first is done, piece_ becomes 1 and sent_ 1000, so the next send starts there
        // with 4000 left.
        while (taken > 0) {
            const qsizetype left = outbox_[piece_].size() - sent_;
            const qsizetype step = std::min<qsizetype>(left, taken);
            sent_ += step;
            taken -= step;
            if (sent_ == outbox_[piece_].size()) {
                ++piece_;
                sent_ = 0;
            }
        }
    }
    outbox_.clear();
    writeNotifier_->setEnabled(false);
    ::shutdown(descriptor_, SHUT_WR);
    phase_ = Phase::draining;
    readNotifier_->setEnabled(true);
}

void BridgeConnection::drain() {
    std::array<char, 4096> scratch{};
    for (;;) {
        const ssize_t count = ::recv(descriptor_, scratch.data(), scratch.size(), 0);
        if (count > 0) continue;
        // Nothing to read for now: the phase stays draining and the notifier or the guard goes on
        // from here. An end or a real error falls through to close().
        if (count < 0 && wouldBlock()) return;
        close();
        return;
    }
}

void BridgeConnection::abort() { close(); }

void BridgeConnection::close() {
    if (phase_ == Phase::closed) return;
    phase_ = Phase::closed;
    // Notifiers go off before the descriptor is closed, so they never watch a closed or reused
    // number.
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    ::close(descriptor_);
    descriptor_ = -1;
    // Deferred, because close() can run inside this object's own notifier or timer callbacks.
    deleteLater();
}

}  // namespace tolvane::app
