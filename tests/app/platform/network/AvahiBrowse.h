#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <vector>

namespace tolvane::app::testsupport {

// One resolved service as avahi-browse reports it.
struct BrowsedService {
    QString name;
    int port = 0;
    QString txt;
};

// avahi-browse's parsable lines write a character other than a letter or digit as "\" and its three-digit
// decimal code ("studio\032box").
inline QString unescapeBrowsed(const QString& field) {
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool digits = false;
        const int code = field[i] == QLatin1Char('\\') ? field.mid(i + 1, 3).toInt(&digits) : 0;
        if (digits && i + 3 < field.size()) {
            out += QChar(code);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The services of `type` the daemon knows now, resolved (avahi-browse -rtp).
inline std::vector<BrowsedService> browse(const QString& type) {
    QProcess tool;
    tool.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rtp"), type});
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    std::vector<BrowsedService> services;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 10 || fields[0] != QLatin1String("=")) continue;
        services.push_back({unescapeBrowsed(fields[3]), fields[8].toInt(), fields[9]});
    }
    return services;
}

// Browses until the list satisfies `wanted` (mDNS probing takes a few seconds) or 15 s have passed; the last list.
inline std::vector<BrowsedService> browseUntil(const QString& type,
                                               const std::function<bool(const std::vector<BrowsedService>&)>& wanted) {
    std::vector<BrowsedService> services;
    // The caller judges the last list itself, so whether the wait ended early does not matter here.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            services = browse(type);
            return wanted(services);
        },
        15000));
    return services;
}

inline bool holds(const std::vector<BrowsedService>& services, const QString& name, int port) {
    for (const BrowsedService& service : services) {
        if (service.name == name && service.port == port) return true;
    }
    return false;
}

}  // namespace tolvane::app::testsupport
