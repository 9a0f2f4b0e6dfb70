#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <string>

namespace tolvane::app::about {

// What the about page shows of this build: its version and build number, the authorship statement, the
// open-source notices, and the legal notice it copies. The shell hands it to the page. GUI thread.
class AboutFacts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    // "v8.0 (80)".
    Q_PROPERTY(QString versionPill READ versionPill CONSTANT)
    Q_PROPERTY(QString authorshipStatement READ authorshipStatement CONSTANT)
    // One map a notice, in order: {name, licence, detail}.
    Q_PROPERTY(QVariantList attributions READ attributions CONSTANT)

public:
    // The version and build number this program was configured with.
    explicit AboutFacts(QObject* parent = nullptr);
    // As configured with `version` and `build` (empty: none).
    AboutFacts(std::string version, std::string build, QObject* parent = nullptr);

    QString appVersion() const;
    QString buildNumber() const;
    QString versionPill() const;
    QString authorshipStatement() const;
    QVariantList attributions() const;

    // Clears the clipboard, then puts the legal notice on it as plain text.
    Q_INVOKABLE void copyLegalNotice() const;

private:
    std::string version_;
    std::string build_;
};

}  // namespace tolvane::app::about
