#pragma once

#include <QObject>

#include <memory>

#include "tests/app/webgames/LoopbackSite.h"

class QQmlEngine;

namespace tolvane::app::webgames {
class WebGameBrowserController;
class WebGamesWorkspaceModel;
}  // namespace tolvane::app::webgames

// What the web games page's Qt Quick tests need: a fresh browser over empty preferences and the page's real model
// over it, without play time or a profile.
class WebGamesFixtures : public QObject {
    Q_OBJECT

public:
    WebGamesFixtures();
    ~WebGamesFixtures() override;

    // Registers the fixtures as the singleton Tolvane.WebGamesFixtures/WebGamesFixtures.
    static void install(QQmlEngine& engine);

    // A fresh browser and page model (the previous ones go, and the preferences are cleared).
    Q_INVOKABLE QObject* makeModel();
    // The titles and the addresses' hosts of the user's bookmarks, newest first.
    Q_INVOKABLE QStringList bookmarkTitles() const;
    Q_INVOKABLE QStringList bookmarkHosts() const;
    // Serves the HTML page at `path` on the loopback interface (port 8765) and gives its address.
    Q_INVOKABLE QString servePage(const QString& path, const QString& html);

private:
    void release();

    // The page tests run in a network namespace of their own: a fixed port keeps the address in the screenshots.
    tolvane::app::webgames::testing::LoopbackSite site_{8765};
    std::unique_ptr<tolvane::app::webgames::WebGameBrowserController> browser_;
    std::unique_ptr<tolvane::app::webgames::WebGamesWorkspaceModel> model_;
};
