#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <memory>

#include "app/cinema/CinemaOverlays.h"

class QQuickItem;
class QQuickWindow;

namespace tolvane::app::cinema {

// The overlays as windows of their own, each showing one view of the Tolvane.Cinema module: the backdrop
// frameless and black and never focused, the pill and the hint on top and unfocusable (the hint lets every
// click through), the menu on top and focusable. All of them stay on every virtual desktop.
class QuickCinemaOverlays final : public CinemaOverlays {
public:
    QuickCinemaOverlays(std::shared_ptr<platform::WindowService> windows, QString qmlImportFolder);
    ~QuickCinemaOverlays() override;

    void setActions(QObject* actions) override;
    std::uint64_t presentBackdrop(const platform::DesktopRect& frame, const QString& label) override;
    void removeBackdrop() override;
    void presentPill(const platform::DesktopRect& frame, const QString& label, bool isFullScreen) override;
    void removePill() override;
    void presentToast(const platform::DesktopRect& frame, const QString& gameTitle) override;
    void hideToast() override;
    void removeToast() override;
    void presentQuickMenu(const platform::DesktopRect& frame, const QuickMenuContent& content) override;
    void hideQuickMenu() override;

    // The windows while they exist (tests look at them).
    QQuickWindow* backdropWindow() const;
    QQuickWindow* pillWindow() const;
    QQuickWindow* toastWindow() const;
    QQuickWindow* quickMenuWindow() const;

private:
    struct Hosted;
    std::unique_ptr<Hosted> host(const char* viewType, Qt::WindowFlags flags);
    void place(Hosted& hosted, const platform::DesktopRect& frame);
    void showSticky(Hosted& hosted);

    std::shared_ptr<platform::WindowService> windows_;
    QString qmlImportFolder_;
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QObject> actions_;
    std::unique_ptr<Hosted> backdrop_;
    std::unique_ptr<Hosted> pill_;
    std::unique_ptr<Hosted> toast_;
    std::unique_ptr<Hosted> menu_;
    bool menuActivationPending_ = false;
};

}  // namespace tolvane::app::cinema
