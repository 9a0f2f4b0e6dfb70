/*
 * Shows the cinema mode's overlays as frameless Qt Quick windows, each hosting one QML view. A
 * present call builds its window on first use, then sets the view's properties, places the window
 * and shows it, so repeated calls update the existing overlay. Clicks travel from the view's
 * signals to slots of the actions object, which has to be set before the first presentation
 * because the links are made while an overlay is built. Hiding keeps a window for reuse; removing
 * destroys it, and the next presentation builds and connects a new one.
 */
#include "app/cinema/QuickCinemaOverlays.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/cinema/ShortcutText.h"
#include "app/cinema/StudioWindow.h"

Q_LOGGING_CATEGORY(cinemaOverlayLog, "tolvane.cinema.overlays")

namespace tolvane::app::cinema {

struct QuickCinemaOverlays::Hosted {
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* view = nullptr;  // owned by the window's content item
};

namespace {

constexpr Qt::WindowFlags kOnTop = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// The links are given as SIGNAL and SLOT strings because the views' signals are declared in QML
// and have no C++ member pointers. The names are matched at run time: renaming one side still
// compiles, but the connection then fails with a warning.
void connectView(QObject* view, QObject* actions, std::initializer_list<std::pair<const char*, const char*>> links) {
    for (const auto& [signal, slot] : links) {
        // Queued: an action may hide or remove the very window whose control was clicked.
        QObject::connect(view, signal, actions, slot, Qt::QueuedConnection);
    }
}

}  // namespace

QuickCinemaOverlays::QuickCinemaOverlays(std::shared_ptr<platform::WindowService> windows, QString qmlImportFolder)
    : windows_(std::move(windows)), qmlImportFolder_(std::move(qmlImportFolder)) {}

QuickCinemaOverlays::~QuickCinemaOverlays() = default;

// Overlays that are already built stay connected to the earlier object.
void QuickCinemaOverlays::setActions(QObject* actions) { actions_ = actions; }

// Returns null when the view cannot be built. The present methods then leave their member empty,
// so the next call tries again.
std::unique_ptr<QuickCinemaOverlays::Hosted> QuickCinemaOverlays::host(const char* viewType, Qt::WindowFlags flags) {
    auto hosted = std::make_unique<Hosted>();
    // Most runs show no overlay: the engine, with its loader thread and script heap, comes with the first one.
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(qmlImportFolder_);
    }
    QQmlComponent component(engine_.get());
    // The view is created from a two-line document, for example an import of Tolvane.Cinema
    // followed by "TopGameControlPillView {}".
    component.setData(QByteArray("import Tolvane.Cinema\n") + viewType + " {}\n", QUrl());
    QObject* created = component.create();
    hosted->view = qobject_cast<QQuickItem*>(created);
    // Covers both a failed creation and a root object that is not a visual item; in the first case
    // the delete below acts on null and does nothing.
    if (hosted->view == nullptr) {
        qCWarning(cinemaOverlayLog) << "cannot build" << viewType << component.errorString();
        delete created;
        return nullptr;
    }
    hosted->window = std::make_unique<QQuickWindow>();
    hosted->window->setFlags(flags);
    hosted->window->setProperty(kOverlayWindowProperty, true);
    hosted->view->setParentItem(hosted->window->contentItem());
    hosted->view->setProperty("shortcut", QString::fromLatin1(kQuickMenuShortcut));
    // A plain QQuickWindow does not resize its items, so the view follows the window through these
    // two connections. With the view as context they end when it is destroyed.
    QObject::connect(hosted->window.get(), &QQuickWindow::widthChanged, hosted->view,
                     [view = hosted->view](int width) { view->setWidth(width); });
    QObject::connect(hosted->window.get(), &QQuickWindow::heightChanged, hosted->view,
                     [view = hosted->view](int height) { view->setHeight(height); });
    return hosted;
}

void QuickCinemaOverlays::place(Hosted& hosted, const platform::DesktopRect& frame) {
    hosted.window->setGeometry(frame.x, frame.y, frame.width, frame.height);
    // The size signals fire only when the window's size changes, so the view is also given its
    // size directly and is right before the first frame.
    hosted.view->setSize(QSizeF(frame.width, frame.height));
}

void QuickCinemaOverlays::showSticky(Hosted& hosted) {
    // Read before show(), which would make it true. The sticky request is thus made when a hidden
    // overlay appears, not on each update of a visible one.
    const bool wasVisible = hosted.window->isVisible();
    hosted.window->show();
    if (!wasVisible) windows_->makeSticky(hosted.window->winId());
}

// Returns the native window id, or 0 when the view could not be built.
std::uint64_t QuickCinemaOverlays::presentBackdrop(const platform::DesktopRect& frame, const QString& label) {
    if (!backdrop_) {
        // Unlike the other overlays it has no stay-on-top flag, so the game's window can lie above
        // it.
        backdrop_ =
            host("CinemaBackdropContentView", Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        if (!backdrop_) return 0;
        backdrop_->window->setColor(Qt::black);
        backdrop_->window->setTitle(QStringLiteral("Tolvane Cinema"));
        connectView(backdrop_->view, actions_,
                    {{SIGNAL(centerGame()), SLOT(recenterFromBackdrop())},
                     {SIGNAL(minimizeToFinder()), SLOT(minimizeGameToFinder())},
                     {SIGNAL(exit()), SLOT(exitFromBackdrop())}});
    }
    backdrop_->view->setProperty("gameTitle", label);
    place(*backdrop_, frame);
    showSticky(*backdrop_);
    return backdrop_->window->winId();
}

void QuickCinemaOverlays::removeBackdrop() { backdrop_.reset(); }

void QuickCinemaOverlays::presentPill(const platform::DesktopRect& frame, const QString& label, bool isFullScreen) {
    if (!pill_) {
        // Refusing the focus lets the pill be clicked while the keyboard stays with the game.
        pill_ = host("TopGameControlPillView", kOnTop | Qt::WindowDoesNotAcceptFocus);
        if (!pill_) return;
        pill_->window->setColor(Qt::transparent);
        connectView(pill_->view, actions_,
                    {{SIGNAL(toggleFullScreen()), SLOT(toggleFromPill())},
                     {SIGNAL(minimizeToFinder()), SLOT(minimizeGameToFinder())},
                     {SIGNAL(closeGame()), SLOT(closeActiveGame())},
                     {SIGNAL(openQuickMenu()), SLOT(presentQuickActionMenu())}});
    }
    pill_->view->setProperty("gameTitle", label);
    pill_->view->setProperty("isFullScreen", isFullScreen);
    place(*pill_, frame);
    showSticky(*pill_);
    pill_->window->raise();
}

void QuickCinemaOverlays::removePill() { pill_.reset(); }

void QuickCinemaOverlays::presentToast(const platform::DesktopRect& frame, const QString& gameTitle) {
    if (!toast_) {
        // Transparent for input: clicks pass through to whatever lies beneath, so there are no
        // signals to connect.
        toast_ =
            host("StartupShortcutToastView", kOnTop | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        if (!toast_) return;
        toast_->window->setColor(Qt::transparent);
    }
    toast_->view->setProperty("gameTitle", gameTitle);
    // The window is reused after hideToast, so an opacity lowered in the meantime must be reset or
    // the hint would come back faded.
    toast_->window->setOpacity(1);
    place(*toast_, frame);
    showSticky(*toast_);
    toast_->window->raise();
}

void QuickCinemaOverlays::hideToast() {
    if (toast_) toast_->window->hide();
}

void QuickCinemaOverlays::removeToast() { toast_.reset(); }

void QuickCinemaOverlays::presentQuickMenu(const platform::DesktopRect& frame, const QuickMenuContent& content) {
    if (!menu_) {
        // The one overlay that accepts the focus, since it is used from the keyboard and reports
        // when it loses it.
        menu_ = host("QuickGameActionMenuView", kOnTop);
        if (!menu_) return;
        menu_->window->setColor(Qt::transparent);
        connectView(menu_->view, actions_,
                    {{SIGNAL(toggleFullScreen()), SLOT(toggleFromQuickMenu())},
                     {SIGNAL(minimizeToFinder()), SLOT(minimizeGameToFinder())},
                     {SIGNAL(openTolvane()), SLOT(bringTolvaneForward())},
                     {SIGNAL(closeGame()), SLOT(closeActiveGame())},
                     {SIGNAL(cancel()), SLOT(dismissQuickActionMenu())}});
        // Our own request to be activated is refused while another program has the focus (the game, the
        // usual case); once the menu is on screen it asks the window manager as a task bar would.
        QObject::connect(menu_->window.get(), &QQuickWindow::frameSwapped, menu_->window.get(), [this] {
            // frameSwapped fires for each frame; the flag limits this to one activation per
            // presentation. The signal can come from the render thread, in which case this runs
            // later on the GUI thread, so the menu is checked again.
            if (!menuActivationPending_ || !menu_) return;
            menuActivationPending_ = false;
            platform::WindowRecord record;
            record.id = menu_->window->winId();
            record.pid = static_cast<std::int32_t>(QCoreApplication::applicationPid());
            windows_->activate(record);
        });
        QObject::connect(menu_->window.get(), &QWindow::activeChanged, menu_->window.get(), [this] {
            // activeChanged also fires when the menu gains the focus, hence the isActive test. The
            // visibility test keeps hiding the menu from being reported as a lost focus.
            if (menu_ && menu_->window->isVisible() && !menu_->window->isActive() && actions_) {
                // Queued, so that the slot may hide the menu after this handler has returned.
                QMetaObject::invokeMethod(actions_, "quickMenuLostFocus", Qt::QueuedConnection);
            }
        });
    }
    menu_->view->setProperty("gameTitle", content.gameTitle);
    menu_->view->setProperty("hasRunningGame", content.hasRunningGame);
    menu_->view->setProperty("isFullScreen", content.isFullScreen);
    place(*menu_, frame);
    // Set before showing, so the first frame afterwards finds it; a reused menu is armed again
    // each time.
    menuActivationPending_ = true;
    showSticky(*menu_);
    menu_->window->raise();
    menu_->window->requestActivate();
    // Chooses the item that receives keys within the window; the keys arrive once the window
    // itself is active.
    menu_->view->forceActiveFocus();
}

void QuickCinemaOverlays::hideQuickMenu() {
    if (menu_) menu_->window->hide();
}

// These accessors give null until the overlay is built. A hidden toast or menu still gives its
// window, so a non-null result does not mean it is on screen.
QQuickWindow* QuickCinemaOverlays::backdropWindow() const { return backdrop_ ? backdrop_->window.get() : nullptr; }
QQuickWindow* QuickCinemaOverlays::pillWindow() const { return pill_ ? pill_->window.get() : nullptr; }
QQuickWindow* QuickCinemaOverlays::toastWindow() const { return toast_ ? toast_->window.get() : nullptr; }
QQuickWindow* QuickCinemaOverlays::quickMenuWindow() const { return menu_ ? menu_->window.get() : nullptr; }

}  // namespace tolvane::app::cinema
