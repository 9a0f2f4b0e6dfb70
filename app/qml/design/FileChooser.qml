import QtQuick

// A chooser of files or of a folder, made when it is first opened: the dialogs' module loads then, not with the page
// that offers it. It carries the dialog's own settings and gives the choice as the dialog does.
QtObject {
    id: chooser

    // A folder is chosen rather than files.
    property bool folder: false
    property string title
    property string acceptLabel
    // The files' dialog's mode: 0 one file to open, 1 several (its FileDialog.OpenFile and OpenFiles).
    property int fileMode: 0
    property var nameFilters: []
    // The choice once accepted: the file, the files or the folder.
    property url selectedFile
    property var selectedFiles: []
    property url selectedFolder
    readonly property bool visible: chooser.dialog !== null && chooser.dialog.visible
    // The dialog once the chooser has been opened, null before.
    property var dialog: null

    signal accepted()

    function open() {
        if (chooser.dialog === null) {
            chooser.dialog = Qt.createQmlObject("import QtQuick.Dialogs\n" + (chooser.folder ? "FolderDialog {}"
                                                                                          : "FileDialog {}"),
                                                chooser, "chooser")
            chooser.dialog.title = Qt.binding(() => chooser.title)
            chooser.dialog.acceptLabel = Qt.binding(() => chooser.acceptLabel)
            if (!chooser.folder) {
                chooser.dialog.fileMode = Qt.binding(() => chooser.fileMode)
                chooser.dialog.nameFilters = Qt.binding(() => chooser.nameFilters)
            }
            chooser.dialog.accepted.connect(() => {
                if (chooser.folder) {
                    chooser.selectedFolder = chooser.dialog.selectedFolder
                } else {
                    chooser.selectedFile = chooser.dialog.selectedFile
                    chooser.selectedFiles = chooser.dialog.selectedFiles
                }
                chooser.accepted()
            })
        }
        chooser.dialog.open()
    }

    function close() {
        if (chooser.dialog !== null) chooser.dialog.close()
    }
}
