#pragma once

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>

#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebPageSurface.h"

namespace tolvane::app::webgames {

// The browser stage's web view as the browser controller sees it, and the rules of what its page may do. The
// stage's QML makes the engine's view item and forwards to this host whatever the page asks or reports; the host
// answers, drives the view for the controller and reports the page's state back to it. It hands itself to the
// controller once both are set; the controller holds it weakly, so a torn-down stage leaves no dangling view.
class WebViewHost : public WebPageSurface, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(
        tolvane::app::webgames::WebGameBrowserController* browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(QString audioHookScript READ audioHookScript CONSTANT)
    Q_PROPERTY(QString canvasFocusScript READ canvasFocusScript CONSTANT)
    Q_PROPERTY(QString fullScreenRequestScript READ fullScreenRequestScript CONSTANT)

public:
    // A load that makes no progress for this long is stopped.
    static constexpr int kStallMilliseconds = 60'000;

    explicit WebViewHost(QObject* parent = nullptr);

    // Makes the host known to QML as Tolvane.WebEngineHost's WebViewHost.
    static void registerQmlType();

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    WebGameBrowserController* browser() const { return browser_; }
    void setBrowser(WebGameBrowserController* browser);
    QString audioHookScript() const;
    QString canvasFocusScript() const;
    QString fullScreenRequestScript() const;

    // The page's wish to go somewhere: allowed for the web's own schemes (and none), unless it is an advertising
    // pop-up while both shields are up, which is counted. Every other scheme is refused and handed to no one.
    Q_INVOKABLE bool allowsNavigation(const QUrl& url);
    // The page's wish for a new window: one its script makes without the user's click, and an advertising pop-up
    // while pop-ups are blocked, is counted and dropped; a web address loads in this same view; anything else is
    // dropped. No second window is ever opened.
    Q_INVOKABLE void openNewWindow(const QUrl& url, bool userInitiated);
    // The title of a script dialog: the asking frame's host, "Web Game" when it has none.
    Q_INVOKABLE QString dialogTitle(const QUrl& origin) const;
    // What the view reports: its loading state with the load's outcome, its other state, its renderer's death.
    Q_INVOKABLE void loadingChanged(bool finished, bool failed);
    Q_INVOKABLE void syncState();
    Q_INVOKABLE void rendererTerminated();
    // What the page's scripts write to their console (0 info, 1 warning, 2 error, as the view numbers them). It is
    // the site's own report, the engine's error page for a failed load included, never a fault of the studio: it
    // goes to the page log (its info lines at debug level, the rest at info level) rather than, as the engine would
    // log it, among the program's own warnings.
    Q_INVOKABLE void pageConsoleMessage(int level, const QString& message, int line, const QString& source);
    // The value of a script run for the controller.
    Q_INVOKABLE void scriptFinished(int ticket, const QVariant& result);
    // Runs a script in the main frame without waiting for its value (the stage's buttons).
    Q_INVOKABLE void runPageScript(const QString& script);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();

    void setStallMilliseconds(int milliseconds) { stall_.setInterval(milliseconds); }

    QUrl url() const override;
    void load(const QUrl& url) override;
    void loadHtml(const QString& html) override;
    void stop() override;
    void reload() override;
    void pauseMedia() override;
    void setZoomFactor(double factor) override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void viewChanged();
    void browserChanged();
    // For the view: run the script in the main frame and hand its value to scriptFinished(ticket) unless the
    // ticket is negative.
    void scriptRequested(int ticket, const QString& script);

private:
    void attachWhenReady();
    void invokeOnView(const char* method);

    QPointer<QQuickItem> view_;
    QPointer<WebGameBrowserController> browser_;
    bool complete_ = false;
    int nextTicket_ = 0;
    std::map<int, std::function<void(const QVariant&)>> pendingScripts_;
    QTimer stall_;
    int lastProgress_ = -1;
};

}  // namespace tolvane::app::webgames
