/*
 * Installs a Qt message handler that keeps warnings and worse as text and passes each message on
 * to the handler before it. The handler finds its collector through one static pointer, so only
 * one may live at a time.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

// Collects every warning and error logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() {
        // Set before the handler is installed, since `handle` follows this pointer without a
        // check; the destructor undoes the two in reverse.
        active_ = this;
        previous_ = qInstallMessageHandler(&LoggedWarnings::handle);
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    QStringList lines() {
        const QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
            const QMutexLocker lock(&active_->mutex_);
            active_->lines_.append(QString::fromUtf8(context.category ? context.category : "") + ": " + message);
        }
        if (active_->previous_) active_->previous_(type, context, message);
    }

    static inline LoggedWarnings* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QMutex mutex_;
    QStringList lines_;
};

}  // namespace tolvane::app::testing
