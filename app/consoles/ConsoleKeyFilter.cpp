/*
 * Turns key events of the watched window into pad buttons of the engine while the consoles section
 * is shown. Returning true consumes the event; false lets it go on to the window. Held keys are
 * tracked by their place on the keyboard, so a release finds the button its press put down.
 */
#include "app/consoles/ConsoleKeyFilter.h"

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>

#include "app/emulation/ZentarisEngine.h"

namespace tolvane::app::consoles {

ConsoleKeyFilter::ConsoleKeyFilter(emulation::ZentarisEngine& engine, std::function<bool()> isSectionShown,
                                   QObject* parent)
    : QObject(parent), engine_(engine), isSectionShown_(std::move(isSectionShown)) {}

// Asks the focused object itself whether it takes text input, so no particular type of field has
// to be known here.
bool textFieldHasFocus(QObject* window) {
    auto* shown = qobject_cast<QWindow*>(window);
    QObject* focus = shown != nullptr ? shown->focusObject() : nullptr;
    if (focus == nullptr) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

bool ConsoleKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    return handle(watched, *static_cast<QKeyEvent*>(event));
}

bool ConsoleKeyFilter::handle(QObject* watched, QKeyEvent& key) {
    if (!isSectionShown_()) return false;
    if (textFieldHasFocus(watched)) return false;
    // Keys with these modifiers are left to shortcuts; Shift does not stop a pad key.
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    const bool press = key.type() == QEvent::KeyPress;
    // A platform without scan codes reports 0: the US layout's keys stand in for the places.
    const std::uint32_t scanCode = key.nativeScanCode();
    const bool isEscape = scanCode != 0 ? scanCode == kEscapeScanCode : key.key() == Qt::Key_Escape;
    // Escape is consumed only when it leaves full screen; otherwise it is looked up like any other
    // key.
    if (press && isEscape && engine_.isStageFullScreen()) {
        engine_.setStageFullScreen(false);
        return true;
    }
    const std::optional<std::uint16_t> mask =
        scanCode != 0 ? padButtonForScanCode(scanCode) : padButtonForQtKey(key.key());
    if (!mask) return false;
    // Repeats of a pad key are consumed without reaching the engine, as the button is already
    // down.
    if (key.isAutoRepeat()) return true;
    const std::uint32_t place = scanCode != 0 ? scanCode : static_cast<std::uint32_t>(key.key());
    const std::optional<HeldPadKeys::Change> change = press ? held_.press(place, *mask) : held_.release(place);
    if (change) engine_.setKeyButton(change->mask, change->down);
    return true;
}

}  // namespace tolvane::app::consoles
