import QtQuick
import Tolvane.Design

// The spotlight's one primary button: Stop, Details, Play ("Starting…" while a launch is under way) or Get on
// Steam, as the model's action says; a click runs the model's action on the active entry.
Item {
    id: button

    // "stop", "details", "play" or "getOnSteam".
    property string action
    property string title
    property string symbol
    property bool enabled: true
    signal clicked()

    readonly property bool light: action === "play" || action === "getOnSteam"
    readonly property color content: action === "stop" ? TolvaneTheme.white
                                   : action === "details" ? TolvaneTheme.orange
                                   : TolvaneTheme.darkScheme ? TolvaneTheme.black : TolvaneTheme.white
    readonly property real horizontalPadding: action === "play" ? 20 : action === "stop" ? 18 : 16

    objectName: "spotlightPrimary"
    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 18
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: button.light ? 3 : 0
        anchors.bottomMargin: button.light ? -3 : 0
        visible: button.light
        radius: height / 2
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, TolvaneTheme.darkScheme ? 0.22 : 0.16)
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.action === "stop" ? TolvaneTheme.red
             : button.action === "details" ? TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.15)
             : TolvaneTheme.darkScheme ? TolvaneTheme.white : TolvaneTheme.primary
        border.width: button.action === "details" ? 1 : 0
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.35)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            symbol: button.symbol
            size: button.action === "play" ? 12 : 13
            color: button.content
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 13
            font.weight: button.action === "details" ? Font.DemiBold : Font.Bold
            color: button.content
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler {
        enabled: button.enabled
        onTapped: button.clicked()
    }
    // Tab reaches it, and Space or Return presses it while it is enabled, as a push button.
    activeFocusOnTab: true
    Keys.onSpacePressed: if (button.enabled) button.clicked()
    Keys.onReturnPressed: if (button.enabled) button.clicked()
    FocusRing {
        shown: button.activeFocus
        controlRadius: button.height / 2
    }
}
