pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The core registry tab: every catalogued core that passes the filter, with the installer, the cores folder and
// a rescan.
ColumnLayout {
    id: registry

    required property var model
    readonly property var engine: model.engine

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        Row {
            spacing: 6
            Text {
                text: "Core Registry"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            InfoPointButton {
                title: "License-Clean Built-In, Libretro & Companion Engines"
                message: UserText.platformWording("Tier 1 (Built-In MIT/Apache-2.0 Cores): Game Boy, NES, Atari 2600, and CHIP-8 run directly inside Tolvane. Tier 2 (Libretro .dylib): PS1, PS2, PSP, GameCube, Wii, 3DS, DS, N64, SNES, GBA, Dreamcast, Saturn, Genesis, and Arcade. Tier 3 (Out-of-Process Companions): GPL source-built engines (jgenesis, gecko, StarPSX, Dust, rps5e) and native macOS engines (5thPlanet, RPCS3, shadPS4, Vita3K, Cemu, Ryujinx, xemu, XeniOS, ares) stay cleanly isolated in separate processes.")
                symbol: "info.circle"
                iconSize: 12.5
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { Layout.fillWidth: true }
        ProminentGlassButton {
            objectName: "installEngines"
            text: "Install Engines"
            contentItem: SymbolLabel { symbol: "arrow.down.circle"; text: "Install Engines"; color: TolvaneTheme.white }
            onClicked: registry.engine.runModernEngineInstaller()
        }
        SecondaryGlassButton {
            objectName: "coresFolder"
            text: "Cores Folder"
            contentItem: SymbolLabel { symbol: "folder"; text: "Cores Folder" }
            onClicked: registry.engine.openCoresFolder()
        }
        SecondaryGlassButton {
            objectName: "syncCores"
            text: "Sync"
            contentItem: SymbolLabel { symbol: "arrow.triangle.2.circlepath"; text: "Sync" }
            onClicked: registry.engine.refreshCatalog(true)
        }
    }
    Repeater {
        model: registry.model.registryRows
        CardSurface {
            id: row
            required property var modelData
            objectName: "core." + modelData.id
            radius: 12
            Layout.fillWidth: true
            implicitHeight: line.implicitHeight + 24
            RowLayout {
                id: line
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Rectangle {
                    width: 9; height: 9; radius: 4.5
                    color: row.modelData.available ? TolvaneTheme.green
                                                   : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.35)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    RowLayout {
                        spacing: 8
                        Text {
                            text: row.modelData.name
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.callout
                            font.weight: Font.DemiBold
                            color: TolvaneTheme.primary
                        }
                        GlassPillBadge {
                            objectName: "tierBadge"
                            text: row.modelData.tier
                            tint: row.modelData.available ? TolvaneTheme.accent : TolvaneTheme.secondary
                        }
                        Text {
                            text: row.modelData.version
                            font.family: "monospace"
                            font.pixelSize: TolvaneTheme.textSize.caption2
                            color: TolvaneTheme.secondary
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.detail
                        elide: Text.ElideRight
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption2
                        color: TolvaneTheme.secondary
                    }
                }
                Text {
                    objectName: "stateWord"
                    Layout.leftMargin: 8
                    text: row.modelData.stateWord
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.DemiBold
                    color: row.modelData.available ? TolvaneTheme.green : TolvaneTheme.secondary
                }
            }
        }
    }
}
