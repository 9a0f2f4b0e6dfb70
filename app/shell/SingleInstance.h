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
// the running instance answers "ok" once it has parked the URLs, so nothing is lost when the newcomer exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString socketName, QObject* parent = nullptr);

    // The socket of this user and home folder.
    static QString socketNameForUser();

    // Hands the URLs to a running instance; false when none answered within the time-out.
    bool handOver(const QList<QUrl>& urls, int timeoutMilliseconds = 3000) const;
    // Becomes the running instance. A socket left behind by an instance that is gone is replaced.
    bool listen();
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
