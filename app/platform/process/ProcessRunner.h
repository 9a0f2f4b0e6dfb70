#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace tolvane::app {

// Runs a command-line tool with an argument list (never through a shell), its standard input, output and
// error on the null device, and answers with its exit status, or -1 when it could not be started, was ended
// by a signal or outlived the time-out. A process that outlives its time-out is asked to terminate and
// killed when it lingers; either way it is reaped, never left behind as a zombie.
namespace ProcessRunner {

// The shortest time-out: a smaller or negative one counts as this.
inline constexpr double kMinimumTimeoutSeconds = 1.0;
// How long a process asked to terminate may take before it is killed.
inline constexpr int kTerminateGraceMs = 3000;

// Starts the tool and returns at once. `done` runs exactly once, on `context`'s thread, unless `context` is
// destroyed first (the process is still followed until it ends). Callable from any thread.
void start(const QString& program, const QStringList& arguments, double timeoutSeconds, QObject* context,
           std::function<void(int status)> done);

// The blocking form, for worker threads: waits for the result (and, after a time-out, for the process to go).
int run(const QString& program, const QStringList& arguments, double timeoutSeconds);

}  // namespace ProcessRunner
}  // namespace tolvane::app
