#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <string_view>

#include "app/webgames/ImmersiveEscapeFilter.h"
#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGameHubModel.h"

namespace tolvane::app {
namespace cinema {
class GameFullScreenController;
}
namespace gamer {
class TolvaneProfileManager;
}
namespace launch {
class PlaytimeTracker;
}
}  // namespace tolvane::app

namespace tolvane::app::webgames {

// The web games page's model: the hub's filters and lists, the launch paths with their play-time and verified
// sessions (under "web:" and the entry's id), the stage's immersive mode with the main window's full screen, and
// the page's showing and leaving. While the screenshot renderer draws the page, no session is started or ended.
class WebGamesWorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::webgames::WebGameBrowserController* browser READ browser CONSTANT)
    Q_PROPERTY(tolvane::app::webgames::WebGameHubModel* hub READ hub CONSTANT)
    // The screenshot renderer's mode (the theme's entrance animations off), bound by the page.
    Q_PROPERTY(bool screenshotMode READ screenshotMode WRITE setScreenshotMode NOTIFY screenshotModeChanged)
    // The host of the guide portal that the hero's button opens.
    Q_PROPERTY(QString guideHost READ guideHost CONSTANT)
    // The guide button's hover help and the address field's placeholder.
    Q_PROPERTY(QString guideHelp READ guideHelp CONSTANT)
    Q_PROPERTY(QString addressPlaceholder READ addressPlaceholder CONSTANT)
    // The graphics popover's presets ({name, symbol}), the shield popover's agent profiles and the add-site form's
    // genres (every one but All), in their order.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QStringList agentProfiles READ agentProfiles CONSTANT)
    Q_PROPERTY(QStringList bookmarkGenres READ bookmarkGenres CONSTANT)
    // The user's custom covers, which the cards show before the built-in ones.
    Q_PROPERTY(QObject* customArtwork READ customArtwork CONSTANT)

public:
    // The services outside the browser are optional: a page without them opens and plays, keeping no time.
    WebGamesWorkspaceModel(WebGameBrowserController& browser, launch::PlaytimeTracker* playtime,
                           gamer::TolvaneProfileManager* profiles, cinema::GameFullScreenController* fullScreen,
                           QObject* parent = nullptr);
    ~WebGamesWorkspaceModel() override;

    WebGameBrowserController* browser() { return &browser_; }
    WebGameHubModel* hub() { return &hub_; }
    bool screenshotMode() const { return screenshotMode_; }
    void setScreenshotMode(bool on);
    QString guideHost() const;
    QString guideHelp() const;
    static QString addressPlaceholder();
    static QVariantList presets();
    static QStringList agentProfiles();
    static QStringList bookmarkGenres();
    static QObject* customArtwork();
    // A slider's factor as the popover shows it ("105%").
    Q_INVOKABLE static QString percentText(double factor);
    // Whether a field holds more than white space and line breaks.
    Q_INVOKABLE static bool hasContent(const QString& text);

    // The page is shown: Escape is watched, and an open session counts its time again.
    Q_INVOKABLE void appear();
    // The page is left: Escape is no longer watched, immersive mode ends, the session stops counting (it stays
    // open in the browser).
    Q_INVOKABLE void disappear();
    // Opens the hub's entry with this id (the user's entries first, then the catalogue).
    Q_INVOKABLE void openWebGame(const QString& id, bool enterFullScreen);
    // Opens what the address field holds: a catalogue address, a typed address or a web search.
    Q_INVOKABLE void launchFromAddressField(bool enterFullScreen);
    // Adds the bookmark and opens it; false (and nothing changes) when the address makes no address.
    Q_INVOKABLE bool saveAndOpenBookmark(const QString& title, const QString& rawURL, const QString& genre);
    Q_INVOKABLE void enterImmersiveFullScreen();
    Q_INVOKABLE void exitImmersiveFullScreen();
    // Leaves the stage for the hub: the session's time and verified session end, and the browser closes it.
    Q_INVOKABLE void backToHub();
    // The page actions of the graphics popover and the HUD; nothing while no page is shown.
    Q_INVOKABLE void focusGameCanvas();
    Q_INVOKABLE void requestPageFullScreen();
    // The card's play time ("12 min"), empty under a minute.
    Q_INVOKABLE QString playtimeText(const QString& id) const;

signals:
    void screenshotModeChanged();

private:
    void beginSessions(const WebGameEntry& entry);
    void endSessions();
    // Runs one of the page scripts in the shown page, not waiting for it; nothing while no page is shown.
    void runPageScript(std::string_view script);

    WebGameBrowserController& browser_;
    WebGameHubModel hub_;
    launch::PlaytimeTracker* playtime_;
    gamer::TolvaneProfileManager* profiles_;
    cinema::GameFullScreenController* fullScreen_;
    bool screenshotMode_ = false;
    std::unique_ptr<ImmersiveEscapeFilter> escapeFilter_;
};

}  // namespace tolvane::app::webgames
