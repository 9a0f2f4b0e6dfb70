pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The bootloader tab: scans for console games, the games the last scan found with Inspect and Boot, and the
// details of the last inspected file (its boot plan, else its identification, else a short guide).
ColumnLayout {
    id: inspector

    required property var model
    readonly property var engine: model.engine

    signal scanFolderRequested()
    signal openFileRequested()

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Row {
            spacing: 6
            Text {
                text: "Universal Built-In Bootloader"
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: TolvaneTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            InfoPointButton {
                title: "PS1–PS5 & Universal Console Bootloader"
                message: "Drop, pick, or scan any folder for console ISOs, ROMs, and unpacked loaders: PS5 (PPSAxxxxx / sce_sys/param.json / eboot.bin / FIH), PS4 (CUSAxxxxx / param.sfo / eboot.bin / PKG), PS3 (PS3_GAME / PARAM.SFO / EBOOT.BIN / ISO-9660), PS1–PS2 (ISO-9660 SYSTEM.CNF BOOT/BOOT2 / CHD / BIN), PSP (UMD ISO / PBP), Nintendo (NES through Switch + Wii U .wua / GameCube .nkit.iso), Sega (GDI / Saturn / Genesis), and Xbox / Xbox 360 (Redump XISO / XBE / XEX2 / STFS). Retail AACS2 UHD Blu-ray discs and encrypted Sony SELF files are detected honestly without bypassing DRM."
                symbol: "info.circle"
                iconSize: 12.5
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { Layout.fillWidth: true }
        ProminentGlassButton {
            id: scanButton
            objectName: "scanButton"
            enabled: !inspector.engine.isScanningDiscs
            text: inspector.engine.isScanningDiscs ? "Scanning…" : "Scan Discs & ROMs"
            contentItem: SymbolLabel { symbol: "sparkle.magnifyingglass"; text: scanButton.text; color: TolvaneTheme.white }
            ToolTip.visible: hovered
            ToolTip.text: "Scan Downloads, Documents, and ExtractedGames with Built-In console ISO/loader detection"
            onClicked: inspector.model.scanUsualFolders()
        }
        SecondaryGlassButton {
            objectName: "scanFolderButton"
            enabled: !inspector.engine.isScanningDiscs
            text: "Scan Folder…"
            contentItem: SymbolLabel { symbol: "folder.badge.questionmark"; text: "Scan Folder…" }
            onClicked: inspector.scanFolderRequested()
        }
        SecondaryGlassButton {
            objectName: "openFileButton"
            text: "Open File…"
            contentItem: SymbolLabel { symbol: "doc.text.magnifyingglass"; text: "Open File…" }
            onClicked: inspector.openFileRequested()
        }
    }

    CardSurface {
        objectName: "scanResults"
        visible: inspector.model.showsScanResults
        radius: 18
        Layout.fillWidth: true
        implicitHeight: results.implicitHeight + 28
        ColumnLayout {
            id: results
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
            RowLayout {
                spacing: 8
                Text {
                    text: "Discovered Console ISOs & Loaders"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: TolvaneTheme.primary
                }
                Spinner {
                    visible: inspector.engine.isScanningDiscs
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                CountPill {
                    objectName: "scanCount"
                    visible: !inspector.engine.isScanningDiscs
                    text: inspector.model.scannedRows.length
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "scanSummary"
                    Layout.maximumWidth: 420
                    text: inspector.engine.lastScanSummary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    color: TolvaneTheme.secondary
                }
            }
            Repeater {
                model: inspector.model.scannedRows
                Item {
                    id: found
                    required property var modelData
                    objectName: "scanned." + modelData.key
                    Layout.fillWidth: true
                    implicitHeight: foundRow.implicitHeight + 22
                    GlassShape {
                        anchors.fill: parent
                        radius: 11
                        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, TolvaneTheme.darkScheme ? 0.05 : 0.04))]
                        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08))]
                        strokeWidth: 0.75
                    }
                    RowLayout {
                        id: foundRow
                        x: 11
                        width: parent.width - 22
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                spacing: 7
                                Text {
                                    text: found.modelData.title
                                    font.family: TolvaneTheme.fontFamily
                                    font.pixelSize: TolvaneTheme.textSize.callout
                                    font.weight: Font.DemiBold
                                    color: TolvaneTheme.primary
                                }
                                GlassPillBadge {
                                    objectName: "systemBadge"
                                    text: found.modelData.systemName
                                    tint: found.modelData.encrypted ? TolvaneTheme.orange : TolvaneTheme.accent
                                }
                                Text {
                                    objectName: "gameID"
                                    visible: found.modelData.gameID.length > 0
                                    text: found.modelData.gameID
                                    font.family: "monospace"
                                    font.pixelSize: TolvaneTheme.textSize.caption2
                                    color: TolvaneTheme.secondary
                                }
                                Text {
                                    objectName: "sizeText"
                                    visible: found.modelData.sizeText.length > 0
                                    text: "· " + found.modelData.sizeText
                                    font.family: TolvaneTheme.fontFamily
                                    font.pixelSize: TolvaneTheme.textSize.caption2
                                    color: TolvaneTheme.secondary
                                }
                            }
                            Text {
                                objectName: "detailLine"
                                Layout.fillWidth: true
                                text: found.modelData.detail
                                elide: Text.ElideRight
                                font.family: "monospace"
                                font.pixelSize: TolvaneTheme.textSize.caption2
                                color: TolvaneTheme.secondary
                            }
                        }
                        SecondaryGlassButton {
                            objectName: "inspectButton"
                            text: "Inspect"
                            contentItem: SymbolLabel { text: "Inspect" }
                            onClicked: inspector.model.inspectGame(found.modelData.path)
                        }
                        ProminentGlassButton {
                            id: bootButton
                            objectName: "bootButton"
                            text: found.modelData.encrypted ? "Verify" : "Boot"
                            contentItem: SymbolLabel {
                                objectName: "bootLabel"
                                symbol: found.modelData.encrypted ? "lock.shield" : "play.fill"
                                text: bootButton.text
                                color: TolvaneTheme.white
                            }
                            onClicked: inspector.model.bootGame(found.modelData.path)
                        }
                    }
                }
            }
        }
    }

    CardSurface {
        objectName: "detailsCard"
        radius: 18
        Layout.fillWidth: true
        implicitHeight: (inspector.model.detailKind === "guide" ? guide.implicitHeight + 36 : lines.implicitHeight + 32)
        ColumnLayout {
            id: guide
            visible: inspector.model.detailKind === "guide"
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: "Click Scan Discs & ROMs or drop any console game file or folder (PS1–PS5, Nintendo, Sega, Xbox, Arcade)"
                wrapMode: Text.Wrap
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.callout
                font.weight: Font.Medium
                color: TolvaneTheme.primary
            }
            Text {
                Layout.fillWidth: true
                text: "eboot.bin · param.json · PARAM.SFO · SYSTEM.CNF · .pkg · .iso · .nkit.iso · .chd · .cue · .pbp · .cso · .vpk · .rvz · .wbfs · .wua · .nsp · .xci · .3ds · .nds · .gba · .z64 · .sfc · .nes · .md · .gdi · .xiso · .xbe · .xex"
                wrapMode: Text.Wrap
                font.family: "monospace"
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
        }
        ColumnLayout {
            id: lines
            visible: !guide.visible
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 9
            Repeater {
                model: inspector.model.detailLines
                RowLayout {
                    id: line
                    required property var modelData
                    Layout.fillWidth: true
                    Text {
                        Layout.preferredWidth: 156
                        Layout.alignment: Qt.AlignTop
                        text: line.modelData.label
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.caption
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.secondary
                    }
                    TextEdit {
                        Layout.fillWidth: true
                        text: line.modelData.value
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font.family: "monospace"
                        font.pixelSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.primary
                    }
                }
            }
        }
    }
}
