import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The stage filling the page edge to edge: the picture on black, the session pill and five controls across the
// top. Exit and Escape leave it; the window's own full screen is toggled apart from it.
Item {
    id: canvas

    required property var model
    readonly property var engine: model.engine
    readonly property bool hasSession: engine.sessionInfo.systemId !== undefined

    signal exitRequested()

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.black
    }
    StageCanvas {
        objectName: "fullScreenCanvas"
        anchors.fill: parent
        anchors.margins: canvas.model.picture === "still" ? 12 : 4
        visible: canvas.model.picture === "live" || canvas.model.picture === "still"
        sink: visible ? canvas.engine.frameSink : null
    }
    PicturePlaceholder {
        objectName: "fullScreenPlaceholder"
        visible: !(canvas.model.picture === "live" || canvas.model.picture === "still")
        anchors.centerIn: parent
        spacing: 12
        busy: canvas.model.picture === "busy"
        busyText: canvas.model.busyText
        hint: "Drop any .zip, .rar, .7z, Console ROM, or Disc ISO to play full screen"
        symbolSize: 48
        textSize: TolvaneTheme.textSize.title3
    }
    RowLayout {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        spacing: 10

        StageChip {
            objectName: "sessionPill"
            visible: canvas.hasSession
            fillOpacity: 0.66
            horizontalInset: 10
            verticalInset: 5
            Rectangle {
                width: 7; height: 7; radius: 3.5
                color: canvas.engine.isRunning ? TolvaneTheme.green : TolvaneTheme.orange
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: canvas.engine.sessionInfo.title ?? ""
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: TolvaneTheme.white
            }
            Text {
                text: "·"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.45)
            }
            Text {
                text: canvas.model.frameFacts
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: TolvaneTheme.cyan
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { Layout.fillWidth: true }
        Row {
            spacing: 6
            CanvasControl {
                objectName: "canvasMute"
                text: canvas.engine.isMuted ? "Muted" : "Sound"
                symbol: canvas.engine.isMuted ? "speaker.slash.fill" : "speaker.wave.2.fill"
                onClicked: canvas.engine.toggleMute()
            }
            CanvasControl {
                objectName: "canvasPause"
                text: canvas.engine.isRunning ? "Pause" : "Play"
                symbol: canvas.engine.isRunning ? "pause.fill" : "play.fill"
                onClicked: canvas.engine.togglePause()
            }
            CanvasControl {
                objectName: "canvasSave"
                text: "Save"
                symbol: "square.and.arrow.down"
                help: "Save Instant Console State"
                onClicked: canvas.engine.saveState()
            }
            CanvasControl {
                objectName: "canvasWindow"
                readonly property bool windowFull: canvas.model.fullScreen.isTolvaneFullScreen
                text: windowFull ? "Windowed" : UserText.platformWording("Full Mac")
                symbol: windowFull ? "arrow.down.right.and.arrow.up.left" : "macwindow"
                help: UserText.platformWording("Toggle full macOS display (⌃⌘F)")
                onClicked: canvas.model.toggleWindowFullScreen()
            }
            CanvasControl {
                objectName: "canvasExit"
                text: "Exit"
                symbol: "arrow.down.right.and.arrow.up.left"
                help: "Exit Console Full Screen Stage (Esc)"
                accent: true
                onClicked: canvas.exitRequested()
            }
        }
    }
}
