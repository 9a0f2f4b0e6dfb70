pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The play stage: the picture of the running game with its session bar, and the panel that drives it (demos,
// session controls, opening games and cores, full screen and the input legend). Every text comes from the page's
// model; every control calls the emulation host, the page's choosers or the full-screen controls.
RowLayout {
    id: stage

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // Where the live part of the picture (the game's frames and the session bar over them) is drawn: an item the
    // stage's size at the stage's place, outside whatever the page keeps as a still picture, so a new frame
    // redraws only what changes. None: the live part stays in the picture area.
    property Item liveHost: null
    readonly property var engine: model.engine
    readonly property bool hasSession: engine.sessionInfo.systemId !== undefined

    signal openGameRequested()
    signal addCoreRequested()

    spacing: 20

    // The picture area.
    Item {
        id: picture
        objectName: "stagePicture"
        Layout.fillWidth: true
        Layout.preferredHeight: 274

        GlassShape {
            anchors.fill: parent
            radius: 16
            fillDirection: GlassShape.TopLeadingToBottomTrailing
            fillStops: [TolvaneTheme.stop(0, Qt.rgba(0.05, 0.06, 0.09, 1)), TolvaneTheme.stop(1, Qt.rgba(0.02, 0.03, 0.05, 1))]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.14))]
            strokeWidth: 1
        }
        PicturePlaceholder {
            objectName: "stagePlaceholder"
            visible: !(stage.model.picture === "live" || stage.model.picture === "still")
            anchors.centerIn: parent
            busy: stage.model.picture === "busy"
            busyText: stage.model.busyText
            hint: "Drop any .zip, .rar, .7z, Console ROM, or Disc ISO"
        }
        // The live part of the picture area, over it: drawn in the live host when there is one.
        Item {
            objectName: "stageLivePicture"
            parent: stage.liveHost ?? picture
            x: stage.liveHost ? picture.x : 0
            y: stage.liveHost ? picture.y : 0
            width: picture.width
            height: picture.height

            StageCanvas {
                objectName: "stageCanvas"
                anchors.fill: parent
                anchors.margins: stage.model.picture === "still" ? 18 : 14
                visible: stage.model.picture === "live" || stage.model.picture === "still"
                sink: visible ? stage.engine.frameSink : null
            }
            RowLayout {
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 6
                StageChip {
                    objectName: "sessionChip"
                    visible: stage.hasSession
                    Rectangle {
                        width: 7; height: 7; radius: 3.5
                        color: stage.engine.isRunning ? TolvaneTheme.green : TolvaneTheme.orange
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: stage.engine.isRunning ? "LIVE" : "PAUSED"
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: TolvaneTheme.white
                    }
                    Text {
                        text: "·"
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: 10
                        color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.45)
                    }
                    Text {
                        text: stage.engine.sessionInfo.coreId ?? ""
                        font.family: "monospace"
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.cyan
                    }
                }
                Item { Layout.fillWidth: true }
                StageChip {
                    objectName: "frameChip"
                    visible: stage.hasSession
                    Text {
                        objectName: "frameFactsText"
                        text: stage.model.frameFacts
                        font.family: "monospace"
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.88)
                    }
                }
                CircleBarButton {
                    objectName: "muteButton"
                    symbol: stage.engine.isMuted ? "speaker.slash.fill" : "speaker.wave.2.fill"
                    help: stage.engine.isMuted ? "Unmute Console Audio" : "Mute Console Audio"
                    Accessible.name: stage.engine.isMuted ? "Unmute console audio" : "Mute console audio"
                    onClicked: stage.engine.toggleMute()
                }
                CircleBarButton {
                    objectName: "expandButton"
                    symbol: "arrow.up.left.and.arrow.down.right"
                    help: "Expand Console Viewport Full Screen"
                    Accessible.name: "Expand console viewport full screen"
                    onClicked: stage.model.enterStageFullScreen(false)
                }
            }
        }
    }

    // The info panel.
    ColumnLayout {
        Layout.preferredWidth: 410
        Layout.maximumWidth: 410
        Layout.preferredHeight: 274
        Layout.alignment: Qt.AlignTop
        spacing: 13

        RowLayout {
            spacing: 8
            GlassPillBadge { text: "Built-In Core"; symbol: "cpu"; tint: TolvaneTheme.accent }
            GlassPillBadge {
                objectName: "activeCoresBadge"
                text: stage.model.activeCoresText
                symbol: "checkmark.circle.fill"
                tint: TolvaneTheme.green
            }
            InfoPointButton {
                title: "Zovavov · Universal Built-In Architecture"
                message: UserText.platformWording("Built-in MIT/Apache-2.0 cores run Game Boy, NES, Atari 2600, and CHIP-8 directly inside Tolvane. Dynamic Libretro cores run PS1, PS2, PSP, GameCube, Wii, 3DS, DS, N64, SNES, GBA, Dreamcast, Saturn, Genesis, and Arcade. Heavyweight & GPL-licensed native engines (jgenesis, gecko, StarPSX, 5thPlanet, Dust, RPCS3, shadPS4, rps5e, Cemu, Ryujinx, xemu) stay cleanly isolated out-of-process and scale automatically from 16 GB to 512 GB Apple Silicon Macs.")
                symbol: "info.circle"
                iconSize: 12.5
            }
            Item { Layout.fillWidth: true }
        }
        ColumnLayout {
            spacing: 3
            Text {
                objectName: "stageTitle"
                Layout.maximumWidth: 410
                text: stage.model.stageTitle
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 21
                font.weight: Font.Bold
                font.letterSpacing: -0.252
                color: TolvaneTheme.primary
            }
            Text {
                objectName: "stageCaption"
                Layout.maximumWidth: 410
                text: stage.model.stageCaption
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
        }
        ColumnLayout {
            spacing: 6
            Text {
                text: "BUILT-IN CORES"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 10
                font.weight: Font.Bold
                color: TolvaneTheme.secondary
            }
            Row {
                spacing: 6
                Repeater {
                    model: stage.model.demoPills
                    DemoPill {
                        required property var modelData
                        objectName: "demo." + modelData.key
                        text: modelData.label
                        active: modelData.active
                        onClicked: stage.engine.openDemo(modelData.key, true)
                    }
                }
            }
        }
        Row {
            spacing: 7
            CompactControlButton {
                objectName: "pauseButton"
                text: stage.engine.isRunning ? "Pause" : "Resume"
                symbol: stage.engine.isRunning ? "pause.fill" : "play.fill"
                onClicked: stage.engine.togglePause()
            }
            CompactControlButton {
                objectName: "resetButton"
                text: "Reset"
                symbol: "arrow.counterclockwise"
                onClicked: stage.engine.resetSession()
            }
            CompactControlButton {
                objectName: "saveButton"
                text: "Save"
                symbol: "square.and.arrow.down"
                onClicked: stage.engine.saveState()
            }
            CompactControlButton {
                objectName: "loadButton"
                text: "Load"
                symbol: "square.and.arrow.up"
                enabled: stage.engine.hasSaveState
                onClicked: stage.engine.loadState()
            }
        }
        Row {
            spacing: 8
            ProminentGlassButton {
                objectName: "openExtractButton"
                text: "Open / Extract"
                contentItem: SymbolLabel { symbol: "archivebox.fill"; text: "Open / Extract"; textSize: TolvaneTheme.textSize.callout; color: TolvaneTheme.white }
                ToolTip.visible: hovered
                ToolTip.text: "Open or extract .zip, .rar, .7z, .nkit.iso, .iso, ROMs, or game folders"
                onClicked: stage.openGameRequested()
            }
            SecondaryGlassButton {
                objectName: "fullScreenButton"
                text: "Full Screen"
                contentItem: SymbolLabel { symbol: "arrow.up.left.and.arrow.down.right"; text: "Full Screen"; textSize: TolvaneTheme.textSize.callout; weight: Font.Medium }
                onClicked: stage.model.enterStageFullScreen(true)
            }
            SecondaryGlassButton {
                objectName: "addCoreButton"
                text: "+ Core"
                contentItem: SymbolLabel { symbol: "puzzlepiece.extension"; text: "+ Core"; textSize: TolvaneTheme.textSize.callout; weight: Font.Medium }
                onClicked: stage.addCoreRequested()
            }
        }
        Item { Layout.fillHeight: true }
        Item {
            Layout.fillWidth: true
            implicitHeight: legend.implicitHeight + 12
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
            }
            Row {
                id: legend
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon {
                    symbol: stage.engine.connectedGamepadName.length > 0 ? "gamecontroller.fill" : "keyboard"
                    size: TolvaneTheme.textSize.caption
                    color: stage.engine.connectedGamepadName.length > 0 ? TolvaneTheme.green : TolvaneTheme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "inputLegend"
                    text: stage.model.legendText
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
            }
        }
    }
}
