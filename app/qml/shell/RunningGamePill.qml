import QtQuick
import Tolvane.Design

// The header's pill of the running (or launching) game: a live dot, its title, the countdown's compact badge
// and the game's controls. Controls whose action is not available are left out.
Item {
    id: pill

    property string title
    property string badgeText
    property bool isGameCinemaActive: false
    property bool fullScreenAvailable: false
    property bool minimizeAvailable: false
    property bool stopAvailable: false
    property bool reduceMotion: TolvaneTheme.reduceMotion

    signal fullScreenToggled()
    signal minimizeRequested()
    signal stopRequested()

    objectName: "runningGamePill"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.12))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.28))]
        strokeWidth: 1
    }
    Row {
        id: row
        x: 10
        y: 5
        spacing: 8

        PulsingStatusDot {
            color: TolvaneTheme.green
            reduceMotion: pill.reduceMotion
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "pillTitle"
            text: pill.title
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.primary
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 220)
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            objectName: "countdownBadge"
            visible: pill.badgeText.length > 0
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: "·"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
            Text {
                text: pill.badgeText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.accent
            }
        }
        PillButton {
            objectName: "pill.fullScreen"
            visible: pill.fullScreenAvailable
            symbol: pill.isGameCinemaActive ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
            labelColor: pill.isGameCinemaActive ? TolvaneTheme.white : TolvaneTheme.primary
            fillColor: pill.isGameCinemaActive ? TolvaneTheme.accent : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
            helpText: pill.isGameCinemaActive ? "Exit Game Full Screen (Meta+Ctrl+G)" : "Full Screen Game Window (Meta+Ctrl+G)"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: pill.fullScreenToggled()
        }
        PillButton {
            objectName: "pill.minimize"
            visible: pill.minimizeAvailable
            symbol: "minus"
            helpText: "Focus game & minimize Tolvane"
            Accessible.name: "Focus game and minimize Tolvane"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: pill.minimizeRequested()
        }
        PillButton {
            objectName: "pill.stop"
            visible: pill.stopAvailable
            text: "Stop"
            labelColor: TolvaneTheme.white
            fillColor: TolvaneTheme.red
            horizontalInset: 9
            verticalInset: 3
            anchors.verticalCenter: parent.verticalCenter
            onClicked: pill.stopRequested()
        }
    }
}
