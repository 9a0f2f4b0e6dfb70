import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// One core or engine of the download catalogue: its state, kind, size, systems and what ends the row.
CardSurface {
    id: row

    required property var entry

    radius: 12
    implicitHeight: line.implicitHeight + 24

    RowLayout {
        id: line
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            width: 9; height: 9; radius: 4.5
            color: row.entry.dotTone === "installed" ? TolvaneTheme.green
                 : row.entry.dotTone === "downloading" ? TolvaneTheme.accent
                 : TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.85)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                spacing: 7
                Text {
                    text: row.entry.name
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                }
                GlassPillBadge {
                    objectName: "kindBadge"
                    text: row.entry.badge
                    tint: row.entry.installed ? TolvaneTheme.green : TolvaneTheme.secondary
                }
                Text {
                    visible: row.entry.sizeText.length > 0
                    text: row.entry.sizeText
                    font.family: "monospace"
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.entry.systemsLine
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
            }
        }
        Item {
            objectName: "builtInTag"
            visible: row.entry.trailing === "builtIn"
            Layout.leftMargin: 8
            implicitWidth: builtIn.implicitWidth + 20
            implicitHeight: builtIn.implicitHeight + 10
            GlassShape {
                anchors.fill: parent
                capsule: true
                fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.14))]
            }
            Text {
                id: builtIn
                anchors.centerIn: parent
                text: "Built-In"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.green
            }
        }
        Row {
            objectName: "installing"
            visible: row.entry.trailing === "installing"
            spacing: 6
            BusyIndicator { running: parent.visible; implicitWidth: 14; implicitHeight: 14 }
            Text {
                text: "Installing"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            objectName: "installedText"
            visible: row.entry.trailing === "installed"
            text: "Installed"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.green
        }
    }
}
