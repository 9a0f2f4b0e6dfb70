/*
 * Gives tests a harmless process that passes for Steam running in a chosen bottle. Bash replaces
 * itself with sleep under Steam's Windows path, and CX_BOTTLE in its environment names the bottle.
 * The process lasts as long as the object, so a test's scope decides when Steam runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <filesystem>
#include <string>

#include "core/files/WholeFile.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

// A process named like Steam's, started with a bottle name in CX_BOTTLE; ended when the object goes.
class StandInSteam {
public:
    explicit StandInSteam(const QString& bottle) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CX_BOTTLE"), bottle);
        process_.setProcessEnvironment(environment);
        // exec keeps the process id, so process_ still controls the renamed sleep, which ends by
        // itself after 60 seconds.
        process_.start(
            QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"), QStringLiteral("exec -a 'C:\\Program Files (x86)\\Steam\\steam.exe' sleep 60")});
        EXPECT_TRUE(process_.waitForStarted());
        const std::filesystem::path cmdline =
            std::filesystem::path("/proc") / std::to_string(process_.processId()) / "cmdline";
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (files::readWholeFile(cmdline).value_or("").find("steam.exe") != std::string::npos) return;
            QThread::msleep(10);
        }
        ADD_FAILURE() << "the stand-in did not take Steam's name";
    }
    ~StandInSteam() {
        // The kill is only a request; waiting makes sure the process has ended before the test
        // goes on.
        process_.kill();
        process_.waitForFinished();
    }
    StandInSteam(const StandInSteam&) = delete;
    StandInSteam& operator=(const StandInSteam&) = delete;

private:
    QProcess process_;
};

}  // namespace tolvane::app::testing
