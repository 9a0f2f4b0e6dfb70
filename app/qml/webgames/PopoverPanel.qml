import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The frame of the page's popovers: a panel below the button it belongs to, closed by a click outside it, its
// rows in one column 12 pixels apart with 16 pixels of margin.
Popup {
    id: panel

    // The button the panel opens below.
    property Item anchorItem: null
    property real panelWidth: 310
    default property alias rows: column.data

    // Opens or closes the panel.
    function toggle() {
        if (panel.visible) panel.close()
        else panel.open()
    }

    parent: panel.anchorItem
    x: panel.anchorItem ? Math.min(0, panel.anchorItem.width - width) : 0
    y: panel.anchorItem ? panel.anchorItem.height + 6 : 0
    padding: 16
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    // Opaque: without a blur behind it, a translucent material lets the page's buttons show through the fields.
    background: Rectangle {
        radius: 12
        color: TolvaneTheme.windowBackground
        border.width: 1
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12)
    }
    contentWidth: panel.panelWidth
    contentItem: ColumnLayout {
        id: column
        spacing: 12
    }
}
