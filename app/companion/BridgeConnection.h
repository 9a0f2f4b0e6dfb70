#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace tolvane::app {

// One accepted TCP connection of the companion bridge, driven by socket notifiers on the thread that owns it.
// Unlike QTcpSocket it stays open when the peer ends only its sending side, so a peer that has said all it has can
// still be answered. Closing is graceful: after the answer the sending side is ended and whatever the peer still
// sends is read and thrown away until it closes, so the answer is not lost to a reset.
class BridgeConnection : public QObject {
    Q_OBJECT

public:
    // Takes over the accepted socket descriptor.
    BridgeConnection(qintptr descriptor, QObject* parent);
    ~BridgeConnection() override;

    QHostAddress peerAddress() const { return peer_; }

    // Reads into `received` until it holds `limit` bytes; then reads nothing more.
    void startReading(qsizetype limit);
    const QByteArray& received() const { return received_; }

    // Writes the pieces one after the other, ends the sending side and deletes itself once the peer has closed, or
    // when the guard runs out first. The pieces are sent as they stand (a large one shared with other answers is not
    // copied). Emits nothing more.
    void sendAndClose(QByteArrayList pieces, std::chrono::milliseconds guard);
    // Closes at once and deletes itself. Emits nothing more.
    void abort();

signals:
    // More bytes are in `received`, or it is full.
    void arrived();
    // The peer ended its sending side: nothing more will arrive.
    void peerEnded();
    // The connection broke before it was answered.
    void failed();

private:
    enum class Phase { reading, sending, draining, closed };

    void readable();
    void readRequest();
    void drain();
    void writable();
    void close();

    int descriptor_;
    QHostAddress peer_;
    QSocketNotifier* readNotifier_;
    QSocketNotifier* writeNotifier_;
    Phase phase_ = Phase::reading;
    qsizetype limit_ = 0;
    QByteArray received_;
    QByteArrayList outbox_;
    // The first piece the socket has not taken whole, and how much of it it has taken (a large answer goes out in
    // several sends).
    qsizetype piece_ = 0;
    qsizetype sent_ = 0;
};

}  // namespace tolvane::app
