import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The foot of the canvas while the engine detection is not ready: a spinner with the progress text, or, when
// no engine was found, the message with the ways out (get CrossOver, get Whisky, rescan). Where the system's wine
// takes Whisky's place, its button shows the command that installs wine instead of opening a page. A detection
// that ended with a Wine bottle but no Steam in it stays told here, on every page, with the way to install Steam.
Item {
    id: bar

    // "checking", "working", "failed" or "ready".
    property string phase: "ready"
    property string message
    // What to say while the bottle in use holds no Steam ("" when it does).
    property string steamMissingMessage
    // The pages of the two engines, from the settings.
    property url crossOverAddress
    property url whiskyAddress
    property string wineInstallCommand
    property bool installCommandShown: false

    // Hands an address to the desktop's default browser.
    property var openExternally: function(address) { return Qt.openUrlExternally(address) }

    signal rescanRequested()
    signal installSteamRequested()

    readonly property bool busy: phase === "checking" || phase === "working"
    readonly property bool failed: phase === "failed"
    readonly property bool steamMissing: phase === "ready" && steamMissingMessage !== ""
    readonly property bool warns: failed || steamMissing
    readonly property string shownMessage: phase === "checking" ? "Checking engines and Steam library…"
                                         : steamMissing ? steamMissingMessage : message

    // Only a well-formed web address is opened.
    function openAddress(address) {
        const text = address.toString()
        if (!/^https?:\/\/[^\/\s?#]+(?:[\/?#]\S*)?$/.test(text)) return false
        openExternally(text)
        return true
    }

    objectName: "phaseBar"
    visible: phase !== "ready" || steamMissing
    implicitHeight: Math.max(28, row.implicitHeight) + 18

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.ultraThinMaterial
    }
    Rectangle {
        objectName: "phaseDivider"
        width: parent.width
        height: 1
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.18)
    }
    Row {
        id: row
        x: 14
        width: bar.width - 28
        height: bar.height
        spacing: 10

        Spinner {
            objectName: "phaseSpinner"
            visible: bar.busy
            running: bar.busy
            implicitWidth: 16
            implicitHeight: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolIcon {
            objectName: "phaseWarning"
            visible: bar.warns
            symbol: "exclamationmark.triangle.fill"
            size: 13
            color: TolvaneTheme.orange
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "phaseMessage"
            width: row.width - (bar.busy ? 16 + row.spacing : 0) - (bar.failed ? 13 + row.spacing + buttons.width + row.spacing : 0)
                   - (bar.steamMissing ? 13 + row.spacing + installSteam.width + row.spacing : 0)
            text: bar.shownMessage
            wrapMode: Text.Wrap
            maximumLineCount: bar.warns ? 2 : 1
            elide: Text.ElideRight
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            color: bar.warns ? TolvaneTheme.primary : TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            id: buttons
            visible: bar.failed
            spacing: 10
            anchors.verticalCenter: parent.verticalCenter
            SecondaryGlassButton {
                objectName: "getCrossOver"
                text: "Get CrossOver"
                font.pixelSize: TolvaneTheme.textSize.caption
                verticalPadding: 4
                horizontalPadding: 10
                onClicked: bar.openAddress(bar.crossOverAddress)
            }
            TextEdit {
                objectName: "wineInstallCommand"
                visible: bar.installCommandShown
                text: bar.wineInstallCommand
                readOnly: true
                selectByMouse: true
                font.family: "monospace"
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            SecondaryGlassButton {
                objectName: "getWhisky"
                text: UserText.platformWording("Get Whisky")
                font.pixelSize: TolvaneTheme.textSize.caption
                verticalPadding: 4
                horizontalPadding: 10
                onClicked: {
                    if (bar.wineInstallCommand !== "") bar.installCommandShown = true
                    else bar.openAddress(bar.whiskyAddress)
                }
            }
            ProminentGlassButton {
                objectName: "rescan"
                text: "Rescan"
                font.pixelSize: TolvaneTheme.textSize.caption
                verticalPadding: 4
                horizontalPadding: 10
                onClicked: bar.rescanRequested()
            }
        }
        ProminentGlassButton {
            id: installSteam
            objectName: "installSteam"
            visible: bar.steamMissing
            text: "Install Steam"
            font.pixelSize: TolvaneTheme.textSize.caption
            verticalPadding: 4
            horizontalPadding: 10
            anchors.verticalCenter: parent.verticalCenter
            onClicked: bar.installSteamRequested()
        }
    }
}
