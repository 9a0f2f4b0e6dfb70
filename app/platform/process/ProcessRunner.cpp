/*
 * Runs a program through QProcess with a time limit and reduces its end to one integer. The
 * asynchronous form moves to the context's thread, where signal handlers and a timer share one
 * Answer, and the process object deletes itself at the end. The blocking form goes through the
 * same steps in sequence on the caller's thread, with a local QProcess.
 */
#include "app/platform/process/ProcessRunner.h"

#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace tolvane::app::ProcessRunner {

namespace {

// Clamps to between the minimum and one day before converting: 0.2 s becomes 1000 ms, and the
// upper limit of 86,400,000 ms still fits an int.
int timeoutMs(double seconds) {
    return static_cast<int>(std::min(std::max(seconds, kMinimumTimeoutSeconds), 86400.0) * 1000.0);
}

void prepare(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

int statusOf(const QProcess& process) { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }

// The three ways a run can end (exit, failed start, time-out) race for one answer; the first one gives it.
// All three run on the context's thread, so a plain flag is enough.
struct Answer {
    // Becomes null when the context is destroyed, so a late result is dropped instead of reaching
    // a dead receiver.
    QPointer<QObject> context;
    std::function<void(int)> done;
    bool given = false;

    void give(int status) {
        if (given) return;
        given = true;
        if (context) done(status);
    }
};

void startHere(const QString& program, const QStringList& arguments, double timeoutSeconds, QObject* context,
               std::function<void(int)> done) {
    auto answer = std::make_shared<Answer>(Answer{context, std::move(done)});
    // Has no parent on purpose: the context's destruction must not take a running process with it.
    // The handlers below delete it.
    auto* process = new QProcess();
    prepare(*process, program, arguments);
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);

    QObject::connect(process, &QProcess::finished, process, [process, timer, answer] {
        timer->stop();
        answer->give(statusOf(*process));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, timer, answer](QProcess::ProcessError error) {
                         // Other errors are left alone: a crash is also reported through finished,
                         // which answers and cleans up. A failed start never emits finished, so
                         // this handler has to do both.
                         if (error != QProcess::FailedToStart) return;
                         timer->stop();
                         answer->give(-1);
                         process->deleteLater();
                     });
    // The caller gets -1 at once, before the process is gone. The later finished signal finds the
    // answer given and only cleans up; deleting the process also cancels the pending kill, as it
    // is that timer's context.
    QObject::connect(timer, &QTimer::timeout, process, [process, answer] {
        answer->give(-1);
        process->terminate();
        QTimer::singleShot(kTerminateGraceMs, process, [process] { process->kill(); });
    });
    timer->start(timeoutMs(timeoutSeconds));
    process->start();
}

}  // namespace

void start(const QString& program, const QStringList& arguments, double timeoutSeconds, QObject* context,
           std::function<void(int)> done) {
    if (QThread::currentThread() == context->thread()) {
        startHere(program, arguments, timeoutSeconds, context, std::move(done));
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [=, done = std::move(done)]() mutable {
            startHere(program, arguments, timeoutSeconds, context, std::move(done));
        },
        Qt::QueuedConnection);
}

int run(const QString& program, const QStringList& arguments, double timeoutSeconds) {
    QProcess process;
    prepare(process, program, arguments);
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    if (process.waitForFinished(timeoutMs(timeoutSeconds))) return statusOf(process);
    process.terminate();
    if (!process.waitForFinished(kTerminateGraceMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
    // A timed-out run stays -1 even when the process exits normally within the grace period.
    return -1;
}

}  // namespace tolvane::app::ProcessRunner
