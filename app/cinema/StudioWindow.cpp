/*
 * Finds the application's main window and reads or changes its state for the cinema controller.
 * Each operation calls primary() afresh and keeps no pointer, so a window that closes or loses the
 * focus between two calls is simply looked up again, and finding none leaves nothing to do.
 */
#include "app/cinema/StudioWindow.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWindow>

namespace tolvane::app::cinema {
namespace {

// The type is compared whole because Qt's window types share bits: Tool and ToolTip both contain
// Popup's, so a flag test would mix them up.
bool qualifies(const QWindow* window) {
    if (window == nullptr || isOverlayWindow(*window)) return false;
    const Qt::WindowFlags flags = window->flags();
    const Qt::WindowType type = window->type();
    if (type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    return !flags.testFlag(Qt::FramelessWindowHint);
}

}  // namespace

bool isOverlayWindow(const QWindow& window) { return window.property(kOverlayWindowProperty).toBool(); }

QWindow* ApplicationStudioWindow::primary() {
    QWindow* focused = QGuiApplication::focusWindow();
    if (qualifies(focused)) return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && qualifies(window)) return window;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Visible candidates were returned above, so a hidden window is taken here only if it is
        // minimised.
        if (qualifies(window) && window->windowState() == Qt::WindowMinimized) return window;
    }
    return nullptr;
}

bool ApplicationStudioWindow::exists() { return primary() != nullptr; }

bool ApplicationStudioWindow::isFullScreen() {
    QWindow* window = primary();
    return window != nullptr && window->windowStates().testFlag(Qt::WindowFullScreen);
}

void ApplicationStudioWindow::bringForward() {
    QWindow* window = primary();
    if (window == nullptr) return;
    if (window->windowStates().testFlag(Qt::WindowMinimized)) {
        // Only the minimised bit is cleared, so a window minimised from full screen or maximised
        // returns to that state.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    }
    // show() is showNormal() for a normal window: called on a shown one it would take it out of full screen.
    if (!window->isVisible()) window->show();
    window->raise();
    window->requestActivate();
}

void ApplicationStudioWindow::setFullScreen(bool fullScreen) {
    QWindow* window = primary();
    if (window == nullptr) return;
    Qt::WindowStates states = window->windowStates() & ~Qt::WindowMinimized;
    states.setFlag(Qt::WindowFullScreen, fullScreen);
    window->setWindowStates(states);
}

}  // namespace tolvane::app::cinema
