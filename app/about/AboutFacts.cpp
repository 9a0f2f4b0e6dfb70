/*
 * Hands the about page its texts as Qt values. The constructor settles the version and build
 * number once, and the getters convert the stored or freshly composed UTF-8 text to QString. The
 * rows on the page and the notice put on the clipboard both come from allAttributions, so they
 * credit the same software.
 */
#include "app/about/AboutFacts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

#include "app/about/AppVersion.h"
#include "app/about/Attributions.h"

namespace tolvane::app::about {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// TOLVANE_BUILD_NUMBER is given to this file alone (app/CMakeLists.txt), so a new build number rebuilds only it.
AboutFacts::AboutFacts(QObject* parent)
    : AboutFacts(std::string(kApplicationVersion), std::string(TOLVANE_BUILD_NUMBER), parent) {}

// The fallbacks are applied here, so version_ and build_ are never empty and no getter has to
// check: two empty strings are stored as "8.0" and "80".
AboutFacts::AboutFacts(std::string version, std::string build, QObject* parent)
    : QObject(parent), version_(displayVersion(version)), build_(displayBuild(build)) {}

QString AboutFacts::appVersion() const { return qt(version_); }

QString AboutFacts::buildNumber() const { return qt(build_); }

QString AboutFacts::versionPill() const { return qt("v" + version_ + " (" + build_ + ")"); }

QString AboutFacts::authorshipStatement() const { return qt(about::authorshipStatement()); }

QVariantList AboutFacts::attributions() const {
    QVariantList rows;
    for (const Attribution& row : allAttributions()) {
        rows.push_back(QVariantMap{{QStringLiteral("name"), qt(row.name)},
                                   {QStringLiteral("licence"), qt(row.licence)},
                                   {QStringLiteral("detail"), qt(row.detail)}});
    }
    return rows;
}

void AboutFacts::copyLegalNotice() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(qt(legalNotice(version_, build_)));
}

}  // namespace tolvane::app::about
