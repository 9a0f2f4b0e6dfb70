import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Library

// What lies over the page while files are dragged over it. It takes no mouse events, so the drag keeps reaching
// the page's drop area beneath.
Item {
    id: overlay

    enabled: false

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
    }
    Item {
        anchors.centerIn: parent
        implicitWidth: content.implicitWidth + 56
        implicitHeight: content.implicitHeight + 56
        width: implicitWidth
        height: implicitHeight
        GlassShape {
            anchors.fill: parent
            radius: 20
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.regularMaterial)]
        }
        DashedRim {
            anchors.fill: parent
            radius: 20
        }
        ColumnLayout {
            id: content
            anchors.centerIn: parent
            spacing: 12
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                symbol: "archivebox.fill"
                size: 40
                font.weight: Font.DemiBold
                color: TolvaneTheme.accent
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Drop .zip, .rar, .7z Archive, Console ROM, Disc ISO, or Core"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.title3
                font.weight: Font.Bold
                color: TolvaneTheme.primary
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Extracts automatically · GameCube · Wii · PS1–PS5 · Switch · GBA · N64 · SNES · NES · Sega · Xbox"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.Medium
                color: TolvaneTheme.secondary
            }
        }
    }
}
