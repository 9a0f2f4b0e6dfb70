import QtQuick
import Tolvane.Design

// The file chooser of a custom cover: one picture file, installed under the art key when the user takes it.
FileChooser {
    id: dialog

    property var artworkStore: null
    property string artKey
    property string gameTitle
    property string localTargetPath
    property string localWorkingDir

    title: "Choose Cover Image for " + dialog.gameTitle
    acceptLabel: "Use Image"
    nameFilters: ["Images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.bmp *.heic *.heif *.webp)"]
    onAccepted: {
        const url = String(dialog.selectedFile)
        if (dialog.artworkStore && url.startsWith("file://"))
            dialog.artworkStore.installImageFile(decodeURIComponent(url.substring(7)), dialog.artKey,
                                                 dialog.localTargetPath, dialog.localWorkingDir)
    }
}
