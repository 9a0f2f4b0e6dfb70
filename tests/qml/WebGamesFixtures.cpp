/*
 * Gives QML tests a web games page model over a browser controller of its own, plus a loopback
 * site to serve pages from. Each makeModel() call replaces the pair and restores the test
 * preferences, while the site and its pages stay for the life of the fixtures.
 */
#include "tests/qml/WebGamesFixtures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QUrl>

#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGamesWorkspaceModel.h"
#include "tests/app/support/OutsideAddresses.h"

using tolvane::app::webgames::WebGameBrowserController;
using tolvane::app::webgames::WebGamesWorkspaceModel;

WebGamesFixtures::WebGamesFixtures() = default;

WebGamesFixtures::~WebGamesFixtures() { release(); }

void WebGamesFixtures::install(QQmlEngine& engine) {
    (void)engine;
    static WebGamesFixtures fixtures;
    qmlRegisterSingletonInstance("Tolvane.WebGamesFixtures", 1, 0, "WebGamesFixtures", &fixtures);
}

void WebGamesFixtures::release() {
    // The last test's page (and its web view) goes before the browser whose profile the view used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The model was built on a reference to the browser, so it goes first; the preferences are
    // restored once neither is left.
    model_.reset();
    browser_.reset();
    tolvane::testing::restoreTestPreferences();
}

QObject* WebGamesFixtures::makeModel() {
    release();
    browser_ = std::make_unique<WebGameBrowserController>();
    model_ = std::make_unique<WebGamesWorkspaceModel>(*browser_, nullptr, nullptr, nullptr);
    // Both objects belong to the unique pointers, so the QML engine must not collect them.
    QQmlEngine::setObjectOwnership(model_.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(browser_.get(), QQmlEngine::CppOwnership);
    return model_.get();
}

QStringList WebGamesFixtures::bookmarkTitles() const {
    QStringList titles;
    // No browser exists before the first makeModel(), which reads as no bookmarks.
    if (!browser_) return titles;
    for (const auto& entry : browser_->customEntries()) titles.append(QString::fromStdString(entry.title));
    return titles;
}

QStringList WebGamesFixtures::bookmarkHosts() const {
    QStringList hosts;
    if (!browser_) return hosts;
    for (const auto& entry : browser_->customEntries())
        hosts.append(QUrl(QString::fromStdString(entry.urlString)).host());
    return hosts;
}

QString WebGamesFixtures::servePage(const QString& path, const QString& html) {
    // Stored before the address is returned, so the page is there when a view loads it.
    site_.put(path, html.toUtf8(), "text/html");
    return site_.url(path).toString();
}
