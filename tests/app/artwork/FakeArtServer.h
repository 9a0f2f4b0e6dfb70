#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "tests/support/TempDir.h"

// The loopback stand-in for the Steam image hosts and store (fake_art_server.py), answering each path as the
// test scripted it and logging every request and the most requests answered at once.
namespace tolvane::app::artwork::fixtures {

class FakeArtServer {
public:
    // `routes`: an object from "/path?query" to an answer as the script describes; `delay` in seconds before each;
    // `otherwise` the answer to any other path (404 when absent).
    explicit FakeArtServer(const json::JsonValue& routes, double delay = 0,
                           const std::optional<json::JsonValue>& otherwise = std::nullopt) {
        json::JsonValue script = json::JsonValue::object();
        script.add("delay", delay);
        script.add("routes", routes);
        if (otherwise) script.add("default", *otherwise);
        std::ofstream(folder_.path() / "script.json") << script.to_json_string();
        process_.start(QStringLiteral("python3"),
                       {QString::fromStdString(tolvane::testing::testDataPath("app/artwork/fake_art_server.py")),
                        text(folder_.path() / "script.json"), text(log())});
        // Waits long only on a machine busy with parallel builds and tests; the server prints its port at once.
        if (process_.waitForReadyRead(60000)) port_ = process_.readLine().trimmed().toInt();
    }
    ~FakeArtServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    FakeArtServer(const FakeArtServer&) = delete;
    FakeArtServer& operator=(const FakeArtServer&) = delete;

    bool isRunning() const { return port_ > 0; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port_); }
    // The paths asked for so far, in order of arrival.
    QStringList requests() const {
        QFile file(text(log()));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int peakInFlight() const {
        QFile file(text(log()) + QStringLiteral(".peak"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }

private:
    static QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
    std::filesystem::path log() const { return folder_.path() / "requests.log"; }

    tolvane::testing::TempDir folder_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace tolvane::app::artwork::fixtures
