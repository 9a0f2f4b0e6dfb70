import QtQuick

// Gives the item it fills the cover menu of an art key: a right click opens it.
Item {
    id: area

    property var artworkStore: null
    property string artKey
    property string gameTitle
    property string localTargetPath
    property string localWorkingDir
    // The menu; a test may look at it.
    readonly property alias menu: coverMenu

    TapHandler {
        objectName: "coverMenuTap"
        enabled: !!area.artworkStore && area.artKey !== ""
        acceptedButtons: Qt.RightButton
        onTapped: coverMenu.popup()
    }
    CustomArtworkMenu {
        id: coverMenu
        artworkStore: area.artworkStore
        artKey: area.artKey
        gameTitle: area.gameTitle
        localTargetPath: area.localTargetPath
        localWorkingDir: area.localWorkingDir
    }
}
