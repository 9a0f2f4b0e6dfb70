pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The toolbar of the library page: the filter pills with their counts, the grid/list switch while Steam games
// are listed, the Add button (disabled while an import runs), the PC store launchers and the rescan.
Item {
    id: toolbar

    required property var model
    property string viewMode: "grid"
    property bool reduceMotion: TolvaneTheme.reduceMotion

    signal viewModeChosen(string mode)
    signal addRequested()

    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: strip.height
            implicitHeight: pills.implicitHeight + 4

            Flickable {
                id: strip
                objectName: "filterStrip"
                anchors.fill: parent
                contentWidth: pills.implicitWidth + 14
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                interactive: contentWidth > width

                Row {
                    id: pills
                    y: 2
                    spacing: 6

                    Repeater {
                        model: toolbar.model.pills
                        delegate: FilterPill {
                            required property var modelData
                            filter: modelData.filter
                            count: modelData.count
                            selected: toolbar.model.filter === modelData.filter
                            reduceMotion: toolbar.reduceMotion
                            onClicked: toolbar.model.filter = modelData.filter
                        }
                    }
                }
            }

            // The strip's trailing 18 points fade out into the page behind while pills lie beyond its edge. The
            // software renderer draws no masks, so the fade is the window's colour laid over the pills.
            Rectangle {
                objectName: "filterStripFade"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 18
                visible: strip.contentWidth > strip.width
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: TolvaneTheme.withAlpha(TolvaneTheme.windowBackground, 0) }
                    GradientStop { position: 1; color: TolvaneTheme.windowBackground }
                }
            }
        }

        ViewModeSwitch {
            objectName: "viewModeSwitch"
            visible: toolbar.model.showsSteamGames
            viewMode: toolbar.viewMode
            onChosen: mode => toolbar.viewModeChosen(mode)
        }

        ProminentGlassButton {
            objectName: "addButton"
            enabled: !toolbar.model.isImportingGame
            horizontalPadding: 12
            verticalPadding: 6
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Import .iso, .dmg, .exe, .msi, .zip, .7z, .app, .pkg, or a game folder"
            contentItem: SymbolLabel {
                symbol: "plus"
                text: "Add"
                color: TolvaneTheme.white
            }
            onClicked: toolbar.addRequested()
        }

        SecondaryGlassButton {
            id: launchersButton
            objectName: "launchersButton"
            horizontalPadding: 12
            verticalPadding: 6
            contentItem: SymbolLabel {
                symbol: "square.grid.2x2"
                text: "Launchers"
                weight: Font.Medium
            }
            onClicked: launchersMenu.popup(launchersButton, 0, launchersButton.height + 4)

            Menu {
                id: launchersMenu
                objectName: "launchersMenu"

                Instantiator {
                    model: toolbar.model.launcherItems
                    delegate: MenuItem {
                        id: launcherItem
                        required property var modelData
                        required property int index
                        text: modelData.title
                        contentItem: SymbolLabel {
                            symbol: launcherItem.modelData.symbol
                            text: launcherItem.modelData.title
                            textSize: TolvaneTheme.textSize.body
                            weight: Font.Normal
                        }
                        onTriggered: toolbar.model.openOrDownloadLauncher(index)
                    }
                    onObjectAdded: (index, item) => launchersMenu.insertItem(index, item)
                    onObjectRemoved: (index, item) => launchersMenu.removeItem(item)
                }
            }
        }

        RefreshWheelButton {
            objectName: "syncButton"
            isRefreshing: toolbar.model.isRefreshing
            refreshRevision: toolbar.model.refreshRevision
            helpText: "Sync library, Steam stats & Vault (Ctrl+R)"
            compactPillLabel: "Sync"
            onClicked: toolbar.model.refreshEverything(true)
        }
    }
}
