#pragma once

#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <filesystem>
#include <string>

#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {

// The loopback release server (release_server.py) over https, with a certificate made for 127.0.0.1 that
// this test program trusts. It serves the files of `root()`; routes.json there changes how a path answers.
class ReleaseServer {
public:
    ReleaseServer() {
        trustTestCertificate();
        process_.start(
            QStringLiteral("python3"),
            {QString::fromStdString(testDataPath("app/emulation/release_server.py").string()),
             QString::fromStdString(root_.path().string()), certificate("cert.pem"), certificate("key.pem")});
        if (process_.waitForReadyRead(30000)) port_ = process_.readLine().trimmed().toInt();
    }
    ~ReleaseServer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

    bool started() const { return port_ > 0; }
    // The certificate the server presents, for other clients to trust.
    static std::string certificatePath() { return certificate("cert.pem").toStdString(); }
    const std::filesystem::path& root() const { return root_.path(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    std::string url(const std::string& path) const { return base().toStdString() + path; }
    void routes(const std::string& json) const { root_.write("routes.json", json); }
    std::filesystem::path put(const std::string& relative, std::string_view contents) const {
        return root_.write(relative, contents);
    }
    // The requests so far, one JSON line each.
    std::string requests() const {
        std::error_code error;
        return std::filesystem::exists(root_.path() / "requests.log", error) ? readFile(root_.path() / "requests.log")
                                                                             : std::string();
    }

private:
    static const TempDir& certificateDir() {
        static const TempDir* dir = [] {
            auto* made = new TempDir;
            runTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out",
                     "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                    made->path());
            return made;
        }();
        return *dir;
    }
    static QString certificate(const char* name) {
        return QString::fromStdString((certificateDir().path() / name).string());
    }
    // Adds the test certificate to the program's trusted authorities, once.
    static void trustTestCertificate() {
        static const bool trusted = [] {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.addCaCertificates(certificate("cert.pem"));
            QSslConfiguration::setDefaultConfiguration(configuration);
            return true;
        }();
        (void)trusted;
    }

    TempDir root_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace tolvane::testing
