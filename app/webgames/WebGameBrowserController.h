#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/webgames/BrowserEngineProfile.h"
#include "app/webgames/ContentBlocking.h"
#include "app/webgames/CrashReloadLimit.h"
#include "app/webgames/WebGameEntry.h"
#include "app/webgames/WebGameSavedLists.h"
#include "app/webgames/WebGraphicsPreset.h"
#include "app/webgames/WebPageSurface.h"

namespace tolvane::app::input {
class ControllerMonitor;
}

namespace tolvane::app::webgames {

// The model of the in-application browser: the open entry and what the page shows, the shields and their
// counters, the picture settings, the agent profile, the user's saved entries and bookmarks. It drives the one
// page surface of the stage (held weakly) and the content blocking of the browser's profile. Lives on the GUI
// thread for the whole run. Only the shields, the agent profile, the saved ids and the bookmarks are kept across
// runs.
class WebGameBrowserController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString activeEntryID READ activeEntryID NOTIFY activeEntryChanged)
    Q_PROPERTY(bool hasActiveEntry READ hasActiveEntry NOTIFY activeEntryChanged)
    Q_PROPERTY(QString addressText READ addressText WRITE setAddressText NOTIFY addressTextChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY currentTitleChanged)
    Q_PROPERTY(QString currentHost READ currentHost NOTIFY currentHostChanged)
    Q_PROPERTY(bool isSecureConnection READ isSecureConnection NOTIFY isSecureConnectionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(double loadProgress READ loadProgress NOTIFY loadingChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationStateChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY navigationStateChanged)
    Q_PROPERTY(bool isImmersiveFullScreen READ isImmersiveFullScreen WRITE setImmersiveFullScreen NOTIFY
                   isImmersiveFullScreenChanged)
    Q_PROPERTY(bool adBlockerEnabled READ adBlockerEnabled WRITE setAdBlockerEnabled NOTIFY adBlockerEnabledChanged)
    Q_PROPERTY(bool blockPopups READ blockPopups WRITE setBlockPopups NOTIFY blockPopupsChanged)
    Q_PROPERTY(QString agentProfile READ agentProfileText WRITE setAgentProfileText NOTIFY agentProfileChanged)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY agentProfileChanged)
    Q_PROPERTY(int activeRuleCount READ activeRuleCount CONSTANT)
    Q_PROPERTY(int blockedPopupsCount READ blockedPopupsCount NOTIFY blockedPopupsCountChanged)
    Q_PROPERTY(int hiddenAdElementsCount READ hiddenAdElementsCount NOTIFY hiddenAdElementsCountChanged)
    Q_PROPERTY(QString graphicsPreset READ graphicsPresetText NOTIFY graphicsChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY graphicsChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY graphicsChanged)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY graphicsChanged)
    Q_PROPERTY(bool pixelSharpness READ pixelSharpness WRITE setPixelSharpness NOTIFY graphicsChanged)
    Q_PROPERTY(bool crtScanlines READ crtScanlines WRITE setCrtScanlines NOTIFY graphicsChanged)
    Q_PROPERTY(bool gameFocusMode READ gameFocusMode WRITE setGameFocusMode NOTIFY graphicsChanged)
    Q_PROPERTY(bool muteAudio READ muteAudio WRITE setMuteAudio NOTIFY graphicsChanged)
    Q_PROPERTY(double zoomScale READ zoomScale WRITE setZoomScale NOTIFY zoomScaleChanged)
    Q_PROPERTY(QStringList savedIDs READ savedIDList NOTIFY savedIDsChanged)
    // The engine's profile object (a QQuickWebEngineProfile).
    Q_PROPERTY(QObject* profile READ profile CONSTANT)
    // The first connected game controller's name ("Controller" when it has none); empty without one.
    Q_PROPERTY(QString connectedControllerName READ connectedControllerName NOTIFY connectedControllerNameChanged)

public:
    static constexpr const char* kIdleTitle = "Instant Web Games";

    explicit WebGameBrowserController(QObject* parent = nullptr);

    const std::optional<WebGameEntry>& activeEntry() const { return activeEntry_; }
    QString activeEntryID() const;
    bool hasActiveEntry() const { return activeEntry_.has_value(); }
    const QString& addressText() const { return addressText_; }
    // What the stage's address field holds as the user types; nothing loads until it is submitted.
    void setAddressText(const QString& text);
    const QString& currentTitle() const { return currentTitle_; }
    const QString& currentHost() const { return currentHost_; }
    bool isSecureConnection() const { return isSecureConnection_; }
    bool isLoading() const { return isLoading_; }
    double loadProgress() const { return loadProgress_; }
    bool canGoBack() const { return canGoBack_; }
    bool canGoForward() const { return canGoForward_; }
    bool isImmersiveFullScreen() const { return isImmersiveFullScreen_; }
    void setImmersiveFullScreen(bool on);

    bool adBlockerEnabled() const { return adBlockerEnabled_; }
    void setAdBlockerEnabled(bool on);
    bool blockPopups() const { return blockPopups_; }
    void setBlockPopups(bool on);
    WebBrowserAgentProfile agentProfile() const { return agentProfile_; }
    void setAgentProfile(WebBrowserAgentProfile profile);
    QString agentProfileText() const;
    void setAgentProfileText(const QString& text);
    QString userAgent() const;

    int activeRuleCount() const;
    int blockedPopupsCount() const { return blockedPopupsCount_; }
    int hiddenAdElementsCount() const { return hiddenAdElementsCount_; }

    WebGraphicsPreset graphicsPreset() const { return graphicsPreset_; }
    QString graphicsPresetText() const;
    double brightness() const { return brightness_; }
    void setBrightness(double value);
    double contrast() const { return contrast_; }
    void setContrast(double value);
    double saturation() const { return saturation_; }
    void setSaturation(double value);
    bool pixelSharpness() const { return pixelSharpness_; }
    void setPixelSharpness(bool on);
    bool crtScanlines() const { return crtScanlines_; }
    void setCrtScanlines(bool on);
    bool gameFocusMode() const { return gameFocusMode_; }
    void setGameFocusMode(bool on);
    bool muteAudio() const { return muteAudio_; }
    void setMuteAudio(bool on);
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);

    const std::set<std::string>& savedIDs() const { return savedLists_.savedIDs(); }
    QStringList savedIDList() const;
    const std::vector<WebGameEntry>& customEntries() const { return savedLists_.customEntries(); }

    const QString& connectedControllerName() const { return connectedControllerName_; }
    // The connected controllers' names in the platform's order, as the controller owner reports them.
    void showConnectedControllers(const QStringList& names);
    // From now to the end of the run, `connectedControllerName` follows the machine's game controllers as each
    // one connects or disconnects, through a controller list of the browser's own that follows them.
    void followControllers();

    // The browser's one profile, kept in the support folder (WebData), with content blocking, "DNT: 1" on pages
    // and the agent profile's user agent (none: the engine's own). Made when first asked for, by the stage's view,
    // which loads the web engine; none when the engine cannot be loaded.
    QObject* profile();
    // Forgets the HTTP cache and the cookies; the sites' own storage (their saves) stays.
    Q_INVOKABLE void clearBrowserCaches();

    void open(const WebGameEntry& entry, bool enterFullScreen);
    void load(const QUrl& url);
    // Opens the catalogue entry or bookmark with exactly this address (letter case aside), else an entry made
    // for the typed text. Text that makes no address opens nothing.
    Q_INVOKABLE void openRawURL(const QString& typed, bool enterFullScreen);
    Q_INVOKABLE void closeBrowserSession();
    Q_INVOKABLE void reloadOrStop();
    // The stage's page surface; the controller keeps it weakly.
    void attach(WebPageSurface* surface);
    WebPageSurface* surface() const { return surface_; }
    Q_INVOKABLE void toggleSaved(const QString& id);
    // The new bookmark (saved at once), or none when the address text makes no address.
    std::optional<WebGameEntry> addCustomBookmark(const QString& title, const QString& rawURL, WebGameGenre genre);
    Q_INVOKABLE void removeCustomBookmark(const QString& id);
    void applyPreset(WebGraphicsPreset preset);
    // The preset with this shown name; any other text changes nothing.
    Q_INVOKABLE void applyPresetNamed(const QString& name);
    // Loads what the stage's address field holds, once it makes an address.
    Q_INVOKABLE void loadTypedAddress(const QString& typed);
    Q_INVOKABLE void resetGraphics();
    // Runs the graphics and cleaner script in the page, unless a preset is being applied or no page is shown.
    void applyGraphicsAndFocusScript();
    QString buildGraphicsAndCleanerJS() const;

    // What the stage's view host reports.
    void setLoading(bool loading);
    void setLoadProgress(double progress);
    void setNavigationState(bool canGoBack, bool canGoForward);
    void countBlockedPopup();
    // The page's title; an empty one keeps the last.
    void showPageTitle(const QString& title);
    // The page's address; none, or a blank page, keeps the last.
    void showPageURL(const QUrl& url);
    // The page's renderer died: an open page is reloaded, within the crash reload limit.
    void rendererCrashed();
    bool isBatchUpdatingGraphics() const { return isBatchUpdatingGraphics_; }

signals:
    void activeEntryChanged();
    void addressTextChanged();
    void currentTitleChanged();
    void currentHostChanged();
    void isSecureConnectionChanged();
    void isImmersiveFullScreenChanged();
    void adBlockerEnabledChanged();
    void blockPopupsChanged();
    void agentProfileChanged();
    void blockedPopupsCountChanged();
    void hiddenAdElementsCountChanged();
    void graphicsChanged();
    void zoomScaleChanged();
    void savedIDsChanged();
    void customEntriesChanged();
    void loadingChanged();
    void navigationStateChanged();
    void connectedControllerNameChanged();

private:
    template <typename Value>
    void setGraphicsValue(Value& field, Value value);
    void setAddress(const QUrl& url);
    void setCounters(int blockedPopups, int hiddenAds);
    void storeSavedIDs(std::set<std::string> ids);
    void applyAdBlockerState();
    void compileAndApplyAdBlocker();
    void applyUserAgent();

    std::optional<WebGameEntry> activeEntry_;
    QString addressText_;
    QString currentTitle_ = QString::fromLatin1(kIdleTitle);
    QString currentHost_;
    bool isLoading_ = false;
    double loadProgress_ = 0.0;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    bool isSecureConnection_ = true;
    bool isImmersiveFullScreen_ = false;
    bool adBlockerEnabled_ = true;
    bool blockPopups_ = true;
    WebBrowserAgentProfile agentProfile_ = WebBrowserAgentProfile::optimizedWebKit;
    int blockedPopupsCount_ = 0;
    int hiddenAdElementsCount_ = 0;
    WebGraphicsPreset graphicsPreset_ = WebGraphicsPreset::native;
    double brightness_ = 1.0;
    double contrast_ = 1.0;
    double saturation_ = 1.0;
    bool pixelSharpness_ = false;
    bool crtScanlines_ = false;
    bool gameFocusMode_ = false;
    bool muteAudio_ = false;
    double zoomScale_ = 1.0;
    WebGameSavedLists savedLists_;

    QPointer<WebPageSurface> surface_;
    ContentBlocking blocking_;
    bool hasAttemptedRuleCompile_ = false;
    bool isCompilingRuleList_ = false;
    std::optional<QUrl> pendingInitialURL_;
    // The compiled rules' hiding rule, put into every page and frame while blocking is on.
    QString hidingSelector_;
    bool isBatchUpdatingGraphics_ = false;
    CrashReloadLimit crashReloads_;
    std::unique_ptr<BrowserEngineProfile> profile_;
    QString connectedControllerName_;
    input::ControllerMonitor* controllers_ = nullptr;
};

}  // namespace tolvane::app::webgames
