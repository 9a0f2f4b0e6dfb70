pragma ComponentBehavior: Bound

import QtQuick

// Gives the item it fills the cover menu of an art key: a right click opens it. The menu is built at its first
// opening, so a page of covers whose menus are never opened builds none of them.
Item {
    id: area

    property var artworkStore: null
    property string artKey
    property string gameTitle
    property string localTargetPath
    property string localWorkingDir
    // The menu once it has been opened, null before; a test may look at it.
    property CustomArtworkMenu menu: null

    // Opens the menu where the pointer is, building it the first time.
    function openMenu() {
        if (area.menu === null)
            area.menu = coverMenu.createObject(area)
        area.menu.popup()
    }

    // A menu left open when the area is hidden, with the page it is on, closes rather than stay over the next page.
    onVisibleChanged: {
        if (!area.visible && area.menu !== null)
            area.menu.close()
    }

    TapHandler {
        objectName: "coverMenuTap"
        enabled: !!area.artworkStore && area.artKey !== ""
        acceptedButtons: Qt.RightButton
        onTapped: area.openMenu()
    }
    Component {
        id: coverMenu
        CustomArtworkMenu {
            artworkStore: area.artworkStore
            artKey: area.artKey
            gameTitle: area.gameTitle
            localTargetPath: area.localTargetPath
            localWorkingDir: area.localWorkingDir
        }
    }
}
