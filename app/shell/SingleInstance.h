#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tolvane::app {

// One running instance per user: a later start hands its files to the running one over a local socket and
// ends. The socket lives in the user's private runtime folder and only the user may connect.
//
// The exchange: the newcomer writes each URL in its encoded form on a line of its own, then an empty line;
// the running instance answers "ok" once it has parked the URLs. A running instance busy past the time-out
// still holds the connection and takes the URLs once it is back in its event loop, so the newcomer ends then
// too; only an instance that closes the connection unanswered (it is quitting) leaves the newcomer to take over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString socketName, QObject* parent = nullptr);

    // The socket of this user and home folder.
    static QString socketNameForUser();

    // Hands the URLs to a running instance: true once it has them, answered or still busy when the time-out
    // passes; false when none listens or it closed the connection without taking them.
    bool handOver(const QList<QUrl>& urls, int timeoutMilliseconds = 3000) const;
    // Becomes the running instance; false while another one holds the socket. A socket left behind by an
    // instance that is gone is replaced. Two starts at once never both succeed.
    bool listen(int timeoutMilliseconds = 3000);
    // Ends the running instance's part before it quits: later starts are refused at once, and those that
    // connected but were not answered yet see the connection close, so they become the running instance.
    void stopListening();
    const QString& socketName() const { return socketName_; }

signals:
    // A later start handed these over (possibly none: it only asked for the window).
    void received(const QList<QUrl>& urls);

private:
    void accept();

    QString socketName_;
    QLocalServer server_;
};

}  // namespace tolvane::app
