import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The form that adds a web game of the user's own and opens it. Its fields keep their text through Cancel and a
// failed save; a saved bookmark clears them, and the genre stays for the next one.
PopoverPanel {
    id: popover

    required property var model
    property string genre: "Action"
    readonly property alias titleField: titleField
    readonly property alias urlField: urlField
    readonly property alias saveButton: saveButton

    panelWidth: 310

    // Adds the bookmark and opens it; an address that makes none leaves the form open as it is.
    function saveAndOpen() {
        if (!popover.model.saveAndOpenBookmark(titleField.text, urlField.text, popover.genre)) return
        titleField.text = ""
        urlField.text = ""
        popover.close()
    }

    Text {
        text: "Add Custom Web Game"
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.headline
        font.weight: Font.DemiBold
        color: TolvaneTheme.primary
    }
    TextField {
        id: titleField
        objectName: "bookmarkTitle"
        Layout.fillWidth: true
        placeholderText: "Game title (e.g. Krunker, Retro Bowl)"
    }
    TextField {
        id: urlField
        objectName: "bookmarkURL"
        Layout.fillWidth: true
        placeholderText: "URL (e.g. https://...)"
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            text: "Genre"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.body
            color: TolvaneTheme.primary
        }
        ComboBox {
            objectName: "bookmarkGenre"
            Layout.fillWidth: true
            model: popover.model.bookmarkGenres
            currentIndex: Math.max(0, popover.model.bookmarkGenres.indexOf(popover.genre))
            onActivated: (index) => popover.genre = popover.model.bookmarkGenres[index]
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        SecondaryGlassButton {
            objectName: "cancelBookmark"
            text: "Cancel"
            onClicked: popover.close()
        }
        ProminentGlassButton {
            id: saveButton
            objectName: "saveBookmark"
            text: "Save & Open"
            enabled: popover.model.hasContent(urlField.text)
            onClicked: popover.saveAndOpen()
        }
    }
}
