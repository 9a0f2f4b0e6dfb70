#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace tolvane::app {

// Files and addresses opened with the application, parked until the main window takes them. Every arrival
// is announced; receivers ignore the payload and drain the buffer, so files that came before anyone listened
// are taken up by the window's first drain. Safe from any thread.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    static OpenedFiles& shared();

    // Appends in the given order and announces the arrival; an empty list does neither.
    void open(const QList<QUrl>& urls);
    // The parked URLs in arrival order, leaving the buffer empty.
    QList<QUrl> drain();

signals:
    void opened();

private:
    QMutex mutex_;
    QList<QUrl> urls_;
};

// Command-line arguments as URLs: addresses with a scheme stay as they are, everything else is a file path
// taken relative to `workingFolder`.
QList<QUrl> urlsFromArguments(const QStringList& arguments, const QString& workingFolder);

}  // namespace tolvane::app
