/*
 * Swallows Escape key events while the stage is immersive and schedules the leave callback; other
 * events pass on.
 */
#include "app/webgames/ImmersiveEscapeFilter.h"

#include <QKeyEvent>
#include <QTimer>

namespace tolvane::app::webgames {

ImmersiveEscapeFilter::ImmersiveEscapeFilter(std::function<bool()> isImmersive, std::function<void()> leave,
                                             QObject* parent)
    : QObject(parent), isImmersive_(std::move(isImmersive)), leave_(std::move(leave)) {}

bool ImmersiveEscapeFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride ||
                       event->type() == QEvent::KeyRelease;
    // The type test must come first, since the cast holds only for key events. The mode is asked
    // last, for Escape alone, and anew for each event.
    if (!isKey || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !isImmersive_()) {
        return QObject::eventFilter(watched, event);
    }
    // The mode is left after the event is handled, not while it is being delivered.
    if (event->type() == QEvent::KeyPress) QTimer::singleShot(0, this, [this] { leave_(); });
    // Override and release are swallowed as well, but only a press schedules the leave.
    return true;
}

}  // namespace tolvane::app::webgames
