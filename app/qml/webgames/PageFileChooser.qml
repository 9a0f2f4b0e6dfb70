import QtQuick
import QtQuick.Dialogs
import QtWebEngine

// The page's file chooser: files from the user's own copy of a game, which the page loads itself. The page gets
// the chosen files, or none when the user cancels.
FileDialog {
    id: chooser

    property var request: null

    function ask(pageRequest) {
        chooser.request = pageRequest
        chooser.fileMode = pageRequest.mode === FileDialogRequest.FileModeOpenMultiple ? FileDialog.OpenFiles
                                                                                        : FileDialog.OpenFile
        chooser.open()
    }

    function answer(files) {
        const pageRequest = chooser.request
        chooser.request = null
        if (pageRequest === null)
            return
        if (files === null)
            pageRequest.dialogReject()
        else
            pageRequest.dialogAccept(files)
    }

    objectName: "pageFileChooser"
    title: "Select files from your own game copy to load locally inside the WebAssembly engine."
    acceptLabel: "Load Game Files"
    onAccepted: {
        const files = []
        for (let index = 0; index < chooser.selectedFiles.length; ++index)
            files.push(chooser.selectedFiles[index].toString())
        chooser.answer(files)
    }
    onRejected: chooser.answer(null)
}
