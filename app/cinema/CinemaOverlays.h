#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "app/platform/windows/WindowService.h"

// The windows the cinema mode puts on the screen: the black backdrop behind the game, the control pill and
// the start-up hint above it, and the quick menu. The controller decides what shows where; an implementation
// only creates, places, fills and hides them. Frames are in desktop pixels (origin top left).
namespace tolvane::app::cinema {

struct QuickMenuContent {
    QString gameTitle;
    bool hasRunningGame = false;
    bool isFullScreen = false;
};

class CinemaOverlays {
public:
    virtual ~CinemaOverlays() = default;

    // The object whose invokable actions the views' controls call (the controller).
    virtual void setActions(QObject* actions) = 0;

    // Shows (creating on first use) the backdrop over the frame; its window id, 0 when it has none.
    virtual std::uint64_t presentBackdrop(const platform::DesktopRect& frame, const QString& label) = 0;
    virtual void removeBackdrop() = 0;

    virtual void presentPill(const platform::DesktopRect& frame, const QString& label, bool isFullScreen) = 0;
    virtual void removePill() = 0;

    virtual void presentToast(const platform::DesktopRect& frame, const QString& gameTitle) = 0;
    virtual void hideToast() = 0;
    virtual void removeToast() = 0;

    // Shows the menu and gives it the keyboard.
    virtual void presentQuickMenu(const platform::DesktopRect& frame, const QuickMenuContent& content) = 0;
    virtual void hideQuickMenu() = 0;
};

}  // namespace tolvane::app::cinema
