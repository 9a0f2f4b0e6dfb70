import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The buttons laid over a game's banner: upload (or change) the user's own cover, and, while one is set, reset
// to the automatic picture. It follows the store's revision, so every bar of the key changes as soon as an install
// or a removal finishes. The title appears only in the chooser, tooltips and accessibility labels, so a long title
// never widens the bar. The banner beneath is the drop target; the bar itself takes no drops.
Row {
    id: bar

    property var artworkStore: null
    property string artKey
    property string gameTitle
    property string localTargetPath
    property string localWorkingDir
    property bool compact: false
    readonly property bool hasCustomCover: !!bar.artworkStore
                                           && bar.artworkStore.hasCustomImageFor(bar.artKey, bar.artworkStore.revision)
    // The file chooser the upload opens; a test may look at it.
    readonly property alias dialog: coverDialog

    spacing: 6

    Item {
        id: upload
        objectName: "uploadButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: uploadLabel.implicitWidth + 2 * (bar.compact ? 8 : 10)
        implicitHeight: uploadLabel.implicitHeight + 2 * (bar.compact ? 4.5 : 5.5)
        width: implicitWidth
        height: implicitHeight

        Accessible.role: Accessible.Button
        Accessible.name: "Upload custom image for " + bar.gameTitle
        ToolTip.visible: uploadHover.hovered
        ToolTip.delay: 600
        ToolTip.text: "Upload a custom cover image for " + bar.gameTitle + " (or drop an image onto the banner)"

        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.62))]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.24))]
            strokeWidth: 0.75
        }
        Row {
            id: uploadLabel
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "photo.badge.plus"
                size: bar.compact ? 10 : 11
                font.weight: Font.DemiBold
                color: TolvaneTheme.white
            }
            Text {
                objectName: "uploadText"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.hasCustomCover ? "Change Image" : "Upload Image"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: bar.compact ? 10 : 11
                font.weight: Font.DemiBold
                color: TolvaneTheme.white
                wrapMode: Text.NoWrap
            }
        }
        HoverHandler { id: uploadHover }
        TapHandler {
            objectName: "uploadTap"
            onTapped: coverDialog.open()
        }
    }

    Item {
        id: reset
        objectName: "resetButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.hasCustomCover
        width: bar.compact ? 22 : 26
        height: width

        Accessible.role: Accessible.Button
        Accessible.name: "Reset custom image for " + bar.gameTitle
        ToolTip.visible: resetHover.hovered
        ToolTip.delay: 600
        ToolTip.text: "Reset to automatic cover image"

        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.black, 0.62))]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.24))]
            strokeWidth: 0.75
        }
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "arrow.uturn.backward"
            size: bar.compact ? 9.5 : 10.5
            font.weight: Font.DemiBold
            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.92)
        }
        HoverHandler { id: resetHover }
        TapHandler {
            objectName: "resetTap"
            onTapped: bar.artworkStore.removeCustomImage(bar.artKey, bar.localTargetPath, bar.localWorkingDir)
        }
    }

    CoverImageDialog {
        id: coverDialog
        artworkStore: bar.artworkStore
        artKey: bar.artKey
        gameTitle: bar.gameTitle
        localTargetPath: bar.localTargetPath
        localWorkingDir: bar.localWorkingDir
    }
}
