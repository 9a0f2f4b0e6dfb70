import QtQuick
import QtQuick.Controls.Basic

// A menu of the menu bar, made of StudioMenuItem rows (texts as written, with their shortcuts). It is as wide
// as its widest shown row, so no shortcut sits on a text.
Menu {
    id: menu

    width: {
        let widest = 200
        for (let i = 0; i < menu.count; ++i) {
            const row = menu.itemAt(i)
            if (row && row.visible) widest = Math.max(widest, row.implicitWidth + menu.leftPadding + menu.rightPadding)
        }
        return widest
    }
}
