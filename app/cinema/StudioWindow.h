#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

// The application's own main window as the cinema controller sees it: not one of the overlay windows, not a
// tool window or popup, and with a title bar.
namespace tolvane::app::cinema {

// Overlay windows carry this dynamic property, so every walk over the application's windows (this one, the
// launch countdown's minimising) leaves them alone.
inline constexpr const char* kOverlayWindowProperty = "tolvaneCinemaOverlay";
bool isOverlayWindow(const QWindow& window);

class StudioWindow {
public:
    virtual ~StudioWindow() = default;

    virtual bool exists() = 0;
    virtual bool isFullScreen() = 0;
    // Restores it when minimised, raises it and gives it the focus.
    virtual void bringForward() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
};

// The application's windows: the focused one when it qualifies, else the first visible one that does.
class ApplicationStudioWindow final : public StudioWindow {
public:
    bool exists() override;
    bool isFullScreen() override;
    void bringForward() override;
    void setFullScreen(bool fullScreen) override;

    static QWindow* primary();
};

}  // namespace tolvane::app::cinema
