import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance
import Tolvane.Artwork
import Tolvane.Remote

// Step 3: every Steam game the optimizer knows, with its download and auto-tune marks; pressing a row makes it
// the game of the first launch. Without games: what to do, with Steam and a rescan at hand.
ColumnLayout {
    id: step

    required property var tour
    property var artworkStore: null
    property var offlineBadges: null

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        symbol: "gamecontroller"
        title: "Pick Your First Game"
        subtitle: UserText.platformWording("Tolvane detects installed Steam games across CrossOver, Whisky, and shared libraries, flags active downloads honestly, and writes verified settings automatically where supported.")
    }
    PageCard {
        objectName: "noGamesCard"
        Layout.fillWidth: true
        visible: step.tour.gameRows.length === 0
        padding: 16
        PageText { text: "No Windows Steam games detected yet."; textStyle: "headline" }
        PageText {
            Layout.fillWidth: true
            text: "Open Steam in your bottle, install any game, then click Rescan. You can still finish setup now and explore Tolvane Studio."
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
        Row {
            spacing: 10
            SecondaryGlassButton {
                objectName: "openSteam"
                text: "Open Steam"
                onClicked: step.tour.openSteam()
            }
            SecondaryGlassButton {
                objectName: "rescan"
                text: "Rescan"
                onClicked: step.tour.rescanLibrary()
            }
        }
    }
    Repeater {
        model: step.tour.gameRows
        AbstractButton {
            id: gameRow
            required property var modelData
            readonly property bool selected: modelData.selected
            objectName: "gameRow" + modelData.appID
            Layout.fillWidth: true
            implicitHeight: rowLayout.implicitHeight + 20
            background: GlassShape {
                radius: 12
                fillStops: [TolvaneTheme.stop(0, gameRow.selected ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                                                                  : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.03))]
                strokeStops: [TolvaneTheme.stop(0, gameRow.selected ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.5)
                                                                    : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07))]
                strokeWidth: 1
            }
            contentItem: Item {
                RowLayout {
                    id: rowLayout
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 12
                    GameIcon {
                        appID: gameRow.modelData.appID
                        size: 38
                        artworkStore: step.artworkStore // qmllint disable unqualified
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 3
                        Row {
                            spacing: 6
                            PageText {
                                objectName: "gameName"
                                text: gameRow.modelData.name
                                textFormat: Text.PlainText
                                textStyle: "callout"
                                font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            GlassPillBadge {
                                objectName: "gameBadge"
                                visible: gameRow.modelData.text !== undefined
                                text: gameRow.modelData.text !== undefined ? gameRow.modelData.text : ""
                                symbol: gameRow.modelData.symbol !== undefined ? gameRow.modelData.symbol : ""
                                tint: TolvaneTheme.tint(gameRow.modelData.tint !== undefined ? gameRow.modelData.tint : "accent")
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        Row {
                            spacing: 6
                            PageText {
                                text: gameRow.modelData.source
                                textFormat: Text.PlainText
                                textStyle: "caption2"
                                color: TolvaneTheme.secondary
                            }
                            PageText {
                                objectName: "gameSize"
                                visible: gameRow.modelData.sizeText.length > 0
                                text: "· " + gameRow.modelData.sizeText
                                textStyle: "caption2"
                                color: TolvaneTheme.secondary
                            }
                            PageText {
                                objectName: "gameExecutable"
                                visible: gameRow.modelData.executable.length > 0
                                text: "· " + gameRow.modelData.executable
                                textFormat: Text.PlainText
                                textStyle: "caption2"
                                font.family: "monospace"
                                color: TolvaneTheme.tertiary
                            }
                        }
                    }
                    OfflineBadge {
                        badges: step.offlineBadges // qmllint disable unqualified
                        appID: gameRow.modelData.appID
                    }
                    SymbolIcon {
                        objectName: "selectionMark"
                        symbol: gameRow.selected ? "checkmark.circle.fill" : "circle"
                        size: 16
                        color: gameRow.selected ? TolvaneTheme.accent : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.4)
                    }
                }
            }
            onClicked: step.tour.chooseGame(gameRow.modelData.appID) // qmllint disable unqualified
            FocusRing {
                shown: gameRow.visualFocus
                controlRadius: 12
            }
        }
    }
}
