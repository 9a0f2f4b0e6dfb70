import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// One Windows program found in a bottle: cover, name, its folder and the runtime that owns the bottle; then the
// photo button and Launch. A tap on the cover and the photo button open the chooser of the program's own cover.
Item {
    id: row

    required property string id
    required property string name
    required property string folder
    required property string path
    required property string engineLabel
    required property string containingFolder
    required property string artKey
    // The user's own covers; with it the row's context menu uploads or resets its cover.
    property var artworkStore: null
    property var coverLoader: null

    signal launchRequested()

    objectName: "programRow." + id
    implicitHeight: layout.implicitHeight + 20

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        LocalGameCoverArt {
            artworkStore: row.artworkStore
            coverLoader: row.coverLoader
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            targetPath: row.path
            workingDirectory: row.containingFolder
            title: row.name
            fallbackSymbol: "app.dashed"
            cornerRadius: 8
            TapHandler {
                objectName: "coverTap"
                enabled: row.artworkStore !== null
                onTapped: coverMenu.chooseImage()
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: row.name
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.callout
                font.weight: Font.DemiBold
                color: TolvaneTheme.primary
            }
            Row {
                spacing: 6
                Text {
                    text: row.folder
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    color: TolvaneTheme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "\u00B7"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.3)
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    text: row.engineLabel
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        SecondaryGlassButton {
            id: photoButton
            objectName: "photoButton"
            readonly property string helpText: "Upload Custom Image for " + row.name
            visible: row.artworkStore !== null
            horizontalPadding: 10
            verticalPadding: 6
            contentItem: SymbolIcon {
                symbol: "photo.badge.plus"
                size: TolvaneTheme.textSize.caption
                font.weight: Font.Medium
                color: TolvaneTheme.primary
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: helpText
            Accessible.name: "Upload custom image for " + row.name
            onClicked: coverMenu.chooseImage()
        }
        ProminentGlassButton {
            objectName: "launchButton"
            horizontalPadding: 12
            verticalPadding: 6
            contentItem: SymbolLabel {
                symbol: "play.fill"
                text: "Launch"
                color: TolvaneTheme.white
            }
            onClicked: row.launchRequested()
        }
    }
    HoverHandler { id: hover }
    // The window has one tool tip: over the photo button it is the button's.
    ToolTip.visible: hover.hovered && !photoButton.hovered
    ToolTip.delay: 600
    ToolTip.text: row.path

    TapHandler {
        objectName: "coverMenuTap"
        enabled: row.artworkStore !== null
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => coverMenu.popup()
    }
    CustomArtworkMenu {
        id: coverMenu
        objectName: "coverMenu"
        artworkStore: row.artworkStore
        artKey: row.artKey
        gameTitle: row.name
        localTargetPath: row.path
        localWorkingDir: row.containingFolder
    }
}
