import QtQuick
import Tolvane.Design

// What the shelf shows when nothing is left: the reason, a way out (clear the filters or add a local game) and the
// way to the library.
CardSurface {
    id: empty

    required property var model
    signal addLocalGameRequested()

    objectName: "shelfEmptyState"
    radius: 16
    implicitHeight: Math.max(message.implicitHeight, buttons.implicitHeight) + 36

    SymbolIcon {
        id: symbolIcon
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        symbol: "gamecontroller"
        size: 16
        color: TolvaneTheme.secondary
    }
    Text {
        id: message
        objectName: "emptyMessage"
        anchors.left: symbolIcon.right
        anchors.leftMargin: 12
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: empty.model.emptyMessage
        wrapMode: Text.Wrap
        font.pixelSize: TolvaneTheme.textSize.callout
        color: TolvaneTheme.secondary
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        ProminentGlassButton {
            objectName: "emptyPrimary"
            text: empty.model.hasActiveDiscoveryFilters ? "Clear Filters" : "Add Local Game"
            onClicked: empty.model.hasActiveDiscoveryFilters ? empty.model.clearFilters() : empty.addLocalGameRequested()
        }
        SecondaryGlassButton {
            objectName: "browseLibrary"
            text: "Browse Library"
            onClicked: empty.model.showLibrary()
        }
    }
}
