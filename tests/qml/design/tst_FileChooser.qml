import QtQuick
import QtTest
import Tolvane.Design

TestCase {
    id: testCase
    name: "FileChooser"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: chooserComponent
        FileChooser {}
    }
    SignalSpy {
        id: acceptedSpy
        signalName: "accepted"
    }

    // The dialog is made at the first opening and shown with the chooser's settings, which it goes on following;
    // its choice reaches the chooser before the chooser reports it.
    function test_theDialogIsMadeWhenFirstOpened_data() {
        return [
            // Things that exist: the dialog takes no other choice.
            { tag: "files", folder: false, choice: "selectedFile",
              chosen: String(Qt.resolvedUrl("tst_FileChooser.qml")) },
            { tag: "a folder", folder: true, choice: "selectedFolder", chosen: "file:///tmp" }
        ]
    }

    function test_theDialogIsMadeWhenFirstOpened(data) {
        const chooser = createTemporaryObject(chooserComponent, testCase, {
            folder: data.folder, title: "Add Game", acceptLabel: "Add to Tolvane", fileMode: 1,
            nameFilters: ["Games (*.iso)"] })
        compare(chooser.dialog, null)
        verify(!chooser.visible)

        chooser.open()
        verify(chooser.dialog !== null)
        tryVerify(() => chooser.visible)
        compare(chooser.dialog.title, "Add Game")
        compare(chooser.dialog.acceptLabel, "Add to Tolvane")
        if (!data.folder) {
            compare(chooser.dialog.fileMode, 1)
            compare(chooser.dialog.nameFilters, ["Games (*.iso)"])
        }
        chooser.title = "Add Another Game"
        compare(chooser.dialog.title, "Add Another Game")

        acceptedSpy.clear()
        acceptedSpy.target = chooser
        chooser.dialog[data.choice] = data.chosen
        chooser.dialog.accepted()
        compare(acceptedSpy.count, 1)
        compare(String(chooser[data.choice]), data.chosen)

        const dialog = chooser.dialog
        chooser.close()
        tryVerify(() => !chooser.visible)
        chooser.open()
        compare(chooser.dialog, dialog, "a later opening shows the same dialog")
        chooser.close()
    }
}
