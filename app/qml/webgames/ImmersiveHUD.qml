import QtQuick
import Tolvane.Design

// The floating bar of immersive mode: the page's title, focus, the page's own full screen, graphics, mute and the
// way out.
Rectangle {
    id: hud

    required property var model
    readonly property var browser: hud.model.browser
    // The graphics popover opens below the bar's Graphics button.
    readonly property alias graphicsButton: graphicsButton

    signal graphicsToggled()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.82)
    border.width: 1
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.22)

    SoftShadow {
        z: -1
        shapeWidth: hud.width
        shapeHeight: hud.height
        cornerRadius: hud.height / 2
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
        blurRadius: 14
        offsetY: 6
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10

        Rectangle {
            width: 7
            height: 7
            radius: 3.5
            color: TolvaneTheme.green
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "hudTitle"
            width: Math.min(implicitWidth, 240)
            text: hud.browser.currentTitle
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.white
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            width: 1
            height: 14
            color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.2)
            anchors.verticalCenter: parent.verticalCenter
        }
        HudButton {
            objectName: "hudFocus"
            symbol: "viewfinder"
            text: hud.browser.gameFocusMode ? "Focus On" : "Focus Canvas"
            foreground: hud.browser.gameFocusMode ? TolvaneTheme.cyan : TolvaneTheme.withAlpha(TolvaneTheme.white, 0.9)
            anchors.verticalCenter: parent.verticalCenter
            onClicked: hud.browser.gameFocusMode = !hud.browser.gameFocusMode
        }
        HudButton {
            objectName: "hudPageFullScreen"
            symbol: "rectangle.expand.vertical"
            text: "HTML5 FS"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: hud.model.requestPageFullScreen()
        }
        HudButton {
            id: graphicsButton
            objectName: "hudGraphics"
            symbol: "wand.and.stars"
            text: "Graphics"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: hud.graphicsToggled()
        }
        HudButton {
            objectName: "hudMute"
            symbol: hud.browser.muteAudio ? "speaker.slash.fill" : "speaker.wave.2.fill"
            Accessible.name: hud.browser.muteAudio ? "Unmute Game Audio" : "Mute Game Audio"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: hud.browser.muteAudio = !hud.browser.muteAudio
        }
        HudButton {
            objectName: "hudExit"
            symbol: "arrow.down.right.and.arrow.up.left"
            text: "Exit (Esc)"
            foreground: TolvaneTheme.black
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            anchors.verticalCenter: parent.verticalCenter
            background: Rectangle {
                radius: height / 2
                color: TolvaneTheme.white
            }
            onClicked: hud.model.exitImmersiveFullScreen()
        }
    }
}
