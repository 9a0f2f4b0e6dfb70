import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// One core or engine of the download catalogue: its state, kind, size, systems and what ends the row.
CardSurface {
    id: row

    required property var entry

    // The row's download, repository and update buttons: the host downloads the entry again, or opens the
    // repository of a source companion.
    signal downloadRequested()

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
            Text {
                objectName: "statusLine"
                Layout.fillWidth: true
                visible: row.entry.status.length > 0
                text: row.entry.status
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                font.weight: Font.Medium
                color: row.entry.statusTone === "installed" ? TolvaneTheme.green
                     : row.entry.statusTone === "downloading" ? TolvaneTheme.accent
                     : TolvaneTheme.orange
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
            Spinner { running: parent.visible; implicitWidth: 14; implicitHeight: 14 }
            Text {
                text: "Installing"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        SecondaryGlassButton {
            id: repository
            objectName: "repositoryButton"
            visible: row.entry.trailing === "repository"
            text: row.entry.installed ? "Installed" : "Open Repository"
            contentItem: SymbolLabel {
                symbol: row.entry.installed ? "checkmark.circle.fill" : "safari"
                text: repository.text
            }
            onClicked: row.downloadRequested()
        }
        ProminentGlassButton {
            id: download
            objectName: "downloadButton"
            visible: row.entry.trailing === "download"
            text: "Download"
            contentItem: SymbolLabel { symbol: "arrow.down.circle.fill"; text: download.text; color: TolvaneTheme.white }
            onClicked: row.downloadRequested()
        }
        Row {
            objectName: "installedGroup"
            visible: row.entry.trailing === "installed"
            spacing: 6
            Text {
                objectName: "installedText"
                text: "Installed"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.green
                anchors.verticalCenter: parent.verticalCenter
            }
            SecondaryGlassButton {
                objectName: "updateButton"
                horizontalPadding: 9
                contentItem: SymbolLabel { symbol: "arrow.clockwise" }
                ToolTip.visible: hovered
                ToolTip.text: "Re-download & update " + row.entry.name
                Accessible.name: "Update " + row.entry.name
                onClicked: row.downloadRequested()
            }
        }
    }
}
