pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The context menu any cover can carry: upload (or change) the user's own cover for the art key, and, while one
// is set, reset to the automatic picture. It follows the store's revision, so its labels change on every page as
// soon as an install or a removal finishes. Its file chooser is built the first time the upload entry is taken.
Menu {
    id: menu

    property var artworkStore: null
    property string artKey
    property string gameTitle
    property string localTargetPath
    property string localWorkingDir
    readonly property bool hasCustomCover: menu.artworkStore !== null
                                           && menu.artworkStore.hasCustomImageFor(menu.artKey, menu.artworkStore.revision)

    // The file chooser once the upload entry has opened it, null before; a test may look at it.
    property CoverImageDialog dialog: null

    // Opens the file chooser, building it the first time.
    function chooseImage() {
        if (menu.dialog === null)
            menu.dialog = coverDialog.createObject(menu)
        menu.dialog.open()
    }

    TextMenuItem {
        objectName: "uploadCoverItem"
        text: menu.hasCustomCover ? "Change Cover Image\u2026" : "Upload Cover Image\u2026"
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                symbol: "photo.badge.plus"
                size: TolvaneTheme.textSize.body
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: menu.hasCustomCover ? "Change Cover Image\u2026" : "Upload Cover Image\u2026"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.body
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onTriggered: menu.chooseImage()
    }
    TextMenuItem {
        objectName: "resetCoverItem"
        visible: menu.hasCustomCover
        height: visible ? implicitHeight : 0
        text: "Reset to Automatic Image"
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                symbol: "arrow.uturn.backward"
                size: TolvaneTheme.textSize.body
                color: TolvaneTheme.red
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: "Reset to Automatic Image"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.body
                color: TolvaneTheme.red
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onTriggered: menu.artworkStore.removeCustomImage(menu.artKey, menu.localTargetPath, menu.localWorkingDir)
    }

    Component {
        id: coverDialog
        CoverImageDialog {
            artworkStore: menu.artworkStore
            artKey: menu.artKey
            gameTitle: menu.gameTitle
            localTargetPath: menu.localTargetPath
            localWorkingDir: menu.localWorkingDir
        }
    }
}
