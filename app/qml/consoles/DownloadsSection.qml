pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The downloads tab: the download catalogue grouped by console family, with the ready pill, the installer
// script, a core or engine file from disk and a resync.
ColumnLayout {
    id: downloads

    required property var model
    readonly property var engine: model.engine

    signal addCoreRequested()

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Row {
            spacing: 6
            Text {
                text: "All 33 Consoles · Downloads"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            InfoPointButton {
                title: "Open-Source Console Core & Engine Downloader"
                message: UserText.platformWording("Download official open-source Libretro .dylib cores (PS1, PS2, PSP, GameCube/Wii, N64, SNES, NES, GBA, DS, 3DS, Dreamcast, Saturn, Genesis/CD/32X/SMS/GG, PC Engine, Neo Geo, Arcade) and modern macOS standalone engines (PS3 RPCS3, PS4 shadPS4, PS5 rps5e, PS Vita Vita3K, Wii U Cemu, Switch Ryujinx, Original Xbox xemu, Xbox 360 XeniOS, ares, jgenesis, Dust) straight into Tolvane. Only legitimate open-source engines are downloaded — no copyrighted BIOS files or retail ROMs.")
                symbol: "info.circle"
                iconSize: 12.5
                anchors.verticalCenter: parent.verticalCenter
            }
            GlassPillBadge {
                objectName: "downloadsReadyPill"
                text: downloads.model.downloadsHeader.pillText
                symbol: "checkmark.circle.fill"
                tint: downloads.model.downloadsHeader.pillAllReady ? TolvaneTheme.green : TolvaneTheme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        ProminentGlassButton {
            id: downloadAll
            objectName: "downloadAll"
            text: downloads.model.downloadsHeader.allTitle
            enabled: downloads.model.downloadsHeader.allEnabled
            contentItem: SymbolLabel { symbol: "arrow.down.circle.fill"; text: downloadAll.text; color: TolvaneTheme.white }
            onClicked: downloads.engine.downloadAllMissingEngines()
        }
        SecondaryGlassButton {
            objectName: "terminalScript"
            text: "Terminal Script"
            contentItem: SymbolLabel { symbol: "terminal"; text: "Terminal Script" }
            ToolTip.visible: hovered
            ToolTip.text: "Open the standalone all-33-console shell installer script"
            onClicked: downloads.engine.runModernEngineInstaller()
        }
        SecondaryGlassButton {
            id: localCore
            objectName: "localCore"
            text: UserText.platformWording("Local .dylib/.app")
            contentItem: SymbolLabel { symbol: "plus"; text: localCore.text }
            onClicked: downloads.addCoreRequested()
        }
        SecondaryGlassButton {
            objectName: "syncDownloads"
            text: "Sync"
            contentItem: SymbolLabel { symbol: "arrow.triangle.2.circlepath"; text: "Sync" }
            onClicked: downloads.engine.refreshCatalog(true)
        }
    }
    Repeater {
        model: downloads.model.downloadGroups
        ColumnLayout {
            id: group
            required property var modelData
            objectName: "group." + modelData.family
            Layout.fillWidth: true
            spacing: 9
            RowLayout {
                spacing: 8
                Text {
                    text: group.modelData.family
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: TolvaneTheme.primary
                }
                GlassPillBadge {
                    objectName: "groupBadge"
                    text: group.modelData.badge
                    tint: group.modelData.complete ? TolvaneTheme.green : TolvaneTheme.secondary
                    horizontalPadding: 8
                    verticalPadding: 2.5
                    fillOpacity: 0.1
                    strokeOpacity: 0
                }
            }
            Repeater {
                model: group.modelData.rows
                DownloadEntryRow {
                    required property var modelData
                    objectName: "download." + modelData.id
                    entry: modelData
                    Layout.fillWidth: true
                    onDownloadRequested: downloads.engine.downloadEngine(modelData.id)
                }
            }
        }
    }
    CardSurface {
        objectName: "noDownloadMatch"
        visible: !downloads.model.hasDownloadMatches
        radius: 18
        Layout.fillWidth: true
        implicitHeight: empty.implicitHeight + 32
        ColumnLayout {
            id: empty
            x: 16
            y: 16
            spacing: 6
            Text {
                text: downloads.model.noDownloadMatchText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.callout
                font.weight: Font.Medium
                color: TolvaneTheme.primary
            }
            SecondaryGlassButton {
                objectName: "clearDownloadFilter"
                text: "Clear Filter"
                onClicked: downloads.model.filterText = ""
            }
        }
    }
}
