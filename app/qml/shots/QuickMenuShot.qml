import QtQuick
import Tolvane.Cinema

// The quick game menu as its screenshot shows it: a running game in full screen, inset 24 points on a dark
// backdrop, centred in the shot.
Item {
    id: shot

    property string gameTitle
    property string shortcut

    Rectangle {
        anchors.centerIn: parent
        width: menu.implicitWidth + 48
        height: menu.implicitHeight + 48
        color: Qt.rgba(0.05, 0.06, 0.08, 1)

        QuickGameActionMenuView {
            id: menu
            objectName: "shotQuickMenu"
            anchors.centerIn: parent
            width: implicitWidth
            height: implicitHeight
            gameTitle: shot.gameTitle
            shortcut: shot.shortcut
            hasRunningGame: true
            isFullScreen: true
        }
    }
}
