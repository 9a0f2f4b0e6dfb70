pragma ComponentBehavior: Bound

import QtQuick
import QtQml
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The inspector's one main action: Stop while the game runs, else the download card while Steam downloads it,
// else Play (optimised when the model says so) beside the more menu. Every action is the store's operation or the
// inspector model's; the area keeps no launch state.
Item {
    id: area

    required property var inspector
    required property var operations
    readonly property var actions: inspector.actions
    readonly property var game: inspector.game
    readonly property bool launching: operations.optimizer ? operations.optimizer.launching === true : false

    function runMenuItem(action) {
        if (action === "playUnoptimized") operations.playGameValue(game.appID, false)
        else if (action === "openStorePage") operations.openInSteamStoreValue(game.appID)
        else inspector.runMenuAction(action)
    }

    implicitHeight: actions.action === "stop" ? stopButton.implicitHeight
                  : actions.action === "download" ? downloadCard.implicitHeight : playRow.implicitHeight

    DestructiveGlassButton {
        id: stopButton
        objectName: "stopButton"
        visible: area.actions.action === "stop"
        width: area.width
        contentItem: SymbolLabel {
            symbol: "stop.fill"
            text: "Stop Game"
            textSize: TolvaneTheme.textSize.callout
            color: TolvaneTheme.white
        }
        onClicked: area.operations.stopRunningGameFromView()
    }

    ColumnCard {
        id: downloadCard
        objectName: "downloadCard"
        visible: area.actions.action === "download"
        width: area.width
        spacing: 6
        RowLayout {
            width: parent.width
            SymbolLabel {
                symbol: "arrow.down.circle.fill"
                text: "Downloading in Steam\u2026"
                color: TolvaneTheme.orange
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "downloadPercent"
                visible: text !== ""
                text: area.actions.downloadPercentText || ""
                color: TolvaneTheme.orange
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
            }
        }
        GlassProgressBar {
            objectName: "downloadBar"
            visible: area.actions.downloadFraction !== undefined && area.actions.downloadFraction !== null
            width: parent.width
            fraction: visible ? area.actions.downloadFraction : 0
            tint: TolvaneTheme.orange
        }
        CaptionText {
            objectName: "downloadProgressText"
            visible: text !== ""
            text: area.actions.downloadProgressText || ""
            textSize: TolvaneTheme.textSize.caption2
        }
        SecondaryGlassButton {
            objectName: "viewDownload"
            width: parent.width
            contentItem: SymbolLabel {
                symbol: "arrow.up.forward.app"
                text: "View Download in Steam"
                weight: Font.Medium
            }
            onClicked: area.operations.openSteamInBottle()
        }
    }

    RowLayout {
        id: playRow
        visible: area.actions.action === "play"
        width: area.width
        spacing: 8
        ProminentGlassButton {
            objectName: "playButton"
            Layout.fillWidth: true
            enabled: !area.launching
            contentItem: SymbolLabel {
                symbol: "play.fill"
                text: area.launching ? "Preparing\u2026" : "Play"
                textSize: TolvaneTheme.textSize.callout
                color: TolvaneTheme.white
            }
            onClicked: area.operations.playGameValue(area.game.appID, area.actions.optimizeOnPlay === true)
        }
        SecondaryGlassButton {
            id: moreButton
            objectName: "moreButton"
            contentItem: SymbolIcon {
                symbol: "ellipsis.circle"
                size: TolvaneTheme.textSize.callout
                color: TolvaneTheme.primary
            }
            onClicked: moreMenu.open()
            Menu {
                id: moreMenu
                objectName: "moreMenu"
                y: moreButton.height
                Instantiator {
                    model: area.actions.menu || []
                    delegate: MenuItem {
                        id: menuEntry
                        required property var modelData
                        objectName: "menuItem." + modelData.action
                        text: modelData.title
                        contentItem: SymbolLabel {
                            symbol: menuEntry.modelData.symbol
                            text: menuEntry.modelData.title
                            weight: Font.Normal
                        }
                        onTriggered: area.runMenuItem(menuEntry.modelData.action)
                    }
                    onObjectAdded: (index, item) => moreMenu.insertItem(index, item)
                    onObjectRemoved: (index, item) => moreMenu.removeItem(item)
                }
            }
        }
    }
}
