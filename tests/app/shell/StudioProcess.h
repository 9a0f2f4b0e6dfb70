#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>

namespace tolvane::testing {

// How long a test waits for the application to start or to answer. Guards against a hang only: a machine busy
// with parallel builds and tests can take long to start a window.
inline constexpr std::chrono::seconds kStudioStartLimit{120};

// The application program of this build, started as a child process in an empty home folder of its own.
class StudioProcess {
public:
    // `platform` is the Qt platform plugin ("offscreen", or "xcb" under a virtual X server).
    StudioProcess(const std::filesystem::path& home, const std::filesystem::path& runtime, const QString& platform);
    ~StudioProcess();

    void start(const QString& program, const QStringList& arguments);
    // The program finds no Windows engine unless the test asks for one: on a machine with wine its first start
    // would make a Wine bottle and fetch Steam from the internet.
    void detectWindowsEngines();
    // Waits until standard error holds `needle`; false after the time-out or when the process ended first.
    bool waitForError(const QByteArray& needle, std::chrono::milliseconds timeout);
    QByteArray errorOutput() { return (errors_ += process_.readAllStandardError()); }
    QProcess& process() { return process_; }

    static QString programPath();

private:
    QProcess process_;
    QByteArray errors_;
};

inline StudioProcess::StudioProcess(const std::filesystem::path& home, const std::filesystem::path& runtime,
                                    const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) environment.remove(name);
    environment.insert("HOME", QString::fromStdString(home.string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("QT_LOGGING_RULES", "tolvane.*.info=true");
    environment.insert("TOLVANE_ENGINE_MISSING", "1");
    process_.setProcessEnvironment(environment);
}

inline StudioProcess::~StudioProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

inline void StudioProcess::detectWindowsEngines() {
    QProcessEnvironment environment = process_.processEnvironment();
    environment.remove("TOLVANE_ENGINE_MISSING");
    process_.setProcessEnvironment(environment);
}

inline void StudioProcess::start(const QString& program, const QStringList& arguments) {
    process_.start(program, arguments);
}

inline bool StudioProcess::waitForError(const QByteArray& needle, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    while (!errorOutput().contains(needle)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
        process_.waitForReadyRead(100);
    }
    return true;
}

inline QString StudioProcess::programPath() { return QStringLiteral(TOLVANE_BINARY_DIR "/app/tolvane-studio"); }

}  // namespace tolvane::testing
