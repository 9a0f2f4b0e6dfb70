import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A sheet of the main window: its content on a card above the dimmed window. The owner's flag decides
// whether it is shown; closing it any other way (Escape, a click beside it) asks the owner to clear the flag.
Popup {
    id: sheet

    property bool shown: false
    property Component content: null

    signal dismissRequested()

    readonly property bool wanted: shown && content !== null

    anchors.centerIn: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()
    onClosed: if (shown) dismissRequested()

    T.Overlay.modal: Rectangle { color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.35) }

    background: CardSurface { radius: 16 }
    contentItem: Loader {
        sourceComponent: sheet.content
        active: sheet.visible
    }
}
