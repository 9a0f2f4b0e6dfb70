#pragma once

#include <QObject>

#include <functional>

#include "app/consoles/PadKeys.h"

class QKeyEvent;

namespace tolvane::app::emulation {
class ZentarisEngine;
}

namespace tolvane::app::consoles {

// The keyboard as the emulated pad of port 0, installed on the main window while the consoles page shows. It
// stands aside while the consoles section is not selected, while a text field has the focus and while Ctrl, Alt
// or Meta is held (Shift does not count). Escape leaves the full-screen stage; a mapped key presses or releases
// its button and goes no further. Keys are read by their place on the keyboard (see PadKeys.h).
class ConsoleKeyFilter : public QObject {
    Q_OBJECT

public:
    ConsoleKeyFilter(emulation::ZentarisEngine& engine, std::function<bool()> isSectionShown,
                     QObject* parent = nullptr);

    // Lets go of every held key (the engine drops the keyboard's buttons when the page is left).
    void releaseAll() { held_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handle(QObject* watched, QKeyEvent& key);

    emulation::ZentarisEngine& engine_;
    std::function<bool()> isSectionShown_;
    HeldPadKeys held_;
};

// Whether the focus of `window` (a QWindow) is on a text field: the focused object takes input-method text.
bool textFieldHasFocus(QObject* window);

}  // namespace tolvane::app::consoles
