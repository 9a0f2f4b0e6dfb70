#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane::testing {

// Runs `ip` with the arguments, inside the network namespace of process `inside` when one is given; whether it ran
// to a zero status.
inline bool runIp(const QStringList& arguments, std::optional<qint64> inside = std::nullopt) {
    QProcess ip;
    if (inside) {
        ip.start(QStringLiteral("nsenter"), QStringList{QStringLiteral("-t"), QString::number(*inside),
                                                        QStringLiteral("-n"), QStringLiteral("ip")} +
                                                arguments);
    } else {
        ip.start(QStringLiteral("ip"), arguments);
    }
    return ip.waitForFinished(5000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

}  // namespace tolvane::testing
