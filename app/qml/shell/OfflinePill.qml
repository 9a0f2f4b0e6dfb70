import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// Shown while no internet is detected: launches fall back to Steam's offline mode and local games.
Item {
    id: pill

    objectName: "offlinePill"
    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: "No internet detected — Steam Offline Mode and local disc/console launches are active."
    ToolTip.delay: 600

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.12))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.28))]
        strokeWidth: 0.75
    }
    Row {
        id: row
        x: 9
        y: 4
        spacing: 5
        SymbolIcon {
            symbol: "wifi.slash"
            size: 10.5
            font.weight: Font.DemiBold
            color: TolvaneTheme.orange
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: "Offline Mode"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.orange
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
