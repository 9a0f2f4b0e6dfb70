import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The PC store launchers the launcher hub knows: how many are installed, where each was found, and the button
// that opens it or its download page.
PageCard {
    id: card

    required property var model

    spacing: 14

    EngineCardHeader {
        symbol: "square.grid.2x2.fill"
        title: "PC Game Launchers"
        subtitle: "Steam, Epic Games, Battle.net, EA app, Ubisoft Connect, GOG GALAXY, Rockstar, Heroic, itch.io & Amazon"
        EngineStatusPill {
            objectName: "launchersPill"
            label: card.model.launchersPill.label
            symbol: card.model.launchersPill.symbol
            tint: TolvaneTheme.tint(card.model.launchersPill.tint)
        }
    }
    CardDivider {}
    GridLayout {
        Layout.fillWidth: true
        // As many columns of at least 250 points as fit.
        columns: Math.max(1, Math.floor((width + 8) / (250 + 8)))
        columnSpacing: 8
        rowSpacing: 8
        Repeater {
            model: card.model.launcherRows
            Rectangle {
                id: launcher
                required property var modelData
                required property int index
                objectName: "launcherRow"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: launcherRow.implicitHeight + 20
                radius: 12
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.035)
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
                border.width: 1
                RowLayout {
                    id: launcherRow
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 8
                    Rectangle {
                        implicitWidth: 28
                        implicitHeight: 28
                        radius: 8
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: launcher.modelData.symbol
                            size: 14
                            font.weight: Font.DemiBold
                            color: launcher.modelData.isInstalled ? TolvaneTheme.accent : TolvaneTheme.secondary
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 40
                        spacing: 1
                        PageText {
                            width: parent.width
                            text: launcher.modelData.name
                            textStyle: "callout"
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        PageText {
                            objectName: "installNote"
                            width: parent.width
                            text: launcher.modelData.installNote
                            textStyle: "caption2"
                            color: launcher.modelData.isInstalled ? TolvaneTheme.green : TolvaneTheme.secondary
                            elide: Text.ElideRight
                        }
                    }
                    SecondaryGlassButton {
                        objectName: "launcherButton"
                        text: launcher.modelData.buttonTitle
                        onClicked: card.model.openLauncher(launcher.index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
