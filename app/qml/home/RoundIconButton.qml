import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A round symbol button drawn on a card's cover: a symbol on a filled circle with a thin rim.
Item {
    id: button

    property string symbol
    property real symbolSize: 12
    property color symbolColor: TolvaneTheme.white
    property color fill: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.62)
    property color rim: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.22)
    property real side: 28
    property string tooltip
    property string accessibleName
    signal clicked()

    implicitWidth: side
    implicitHeight: side
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.fill
        border.width: 0.75
        border.color: button.rim
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: button.symbol
        size: button.symbolSize
        color: button.symbolColor
    }
    HoverHandler { id: hover }
    ToolTip.visible: button.tooltip !== "" && hover.hovered
    ToolTip.text: button.tooltip
    // A mouse area, not a tap handler: the press stays with the button and never reaches the card beneath.
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
    // Tab reaches it, and Space or Return presses it, as a push button.
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    FocusRing {
        shown: button.activeFocus
        controlRadius: button.width / 2
    }
}
