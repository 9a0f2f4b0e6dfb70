import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// CrossOver: whether Steam's bottle is ready, the bottle in use and its picker, the bottle's folder and Steam,
// and the HUD and graphics switches with what the bottle's configuration held when last read.
PageCard {
    id: card

    required property var model

    spacing: 14

    RowLayout {
        spacing: 10
        BrandMark { size: 38 }
        Column {
            Layout.fillWidth: true
            spacing: 2
            PageText { text: "Tolvane Runtime Engine"; textStyle: "headline" }
            PageText {
                width: parent.width
                text: UserText.platformWording("D3DMetal · MSync · DirectX 12 & Steam bottle bridge (via CrossOver)")
                textStyle: "caption"
                color: TolvaneTheme.secondary
                elide: Text.ElideRight
            }
        }
        EngineStatusPill {
            objectName: "crossOverPill"
            label: card.model.crossOverPill.label
            symbol: card.model.crossOverPill.symbol
            tint: TolvaneTheme.tint(card.model.crossOverPill.tint)
        }
    }
    CardDivider {}
    RowLayout {
        spacing: 10
        Column {
            Layout.fillWidth: true
            spacing: 2
            PageText { text: "Active Bottle"; textStyle: "subheadline"; font.weight: Font.Medium }
            PageText {
                objectName: "bottlePath"
                width: parent.width
                text: UserText.homeShortened(card.model.bottlePath)
                textStyle: "caption"
                color: TolvaneTheme.secondary
                elide: Text.ElideMiddle
            }
        }
        ComboBox {
            objectName: "bottlePicker"
            visible: card.model.bottleOptions.length > 0
            model: card.model.bottleOptions
            currentIndex: card.model.bottleOptions.indexOf(card.model.activeBottle)
            Accessible.name: "CrossOver Bottle"
            onActivated: index => card.model.selectBottle(card.model.bottleOptions[index])
        }
        PageText {
            objectName: "noBottles"
            visible: card.model.bottleOptions.length === 0
            text: "No CrossOver bottles found"
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
        SecondaryGlassButton {
            objectName: "bottleFolderButton"
            enabled: card.model.canShowBottleFolder
            text: "Bottle Folder"
            contentItem: SymbolLabel { symbol: "folder"; text: "Bottle Folder"; weight: Font.Medium }
            onClicked: card.model.showBottleFolder()
        }
        ProminentGlassButton {
            objectName: "openSteamButton"
            enabled: card.model.canOpenSteam
            text: "Open Steam"
            contentItem: SymbolLabel { symbol: "play.rectangle"; text: "Open Steam"; color: TolvaneTheme.white }
            onClicked: card.model.openSteam()
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: inspector.implicitHeight + 24
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.03)
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
        border.width: 1

        ColumnLayout {
            id: inspector
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10

            RowLayout {
                SymbolLabel {
                    symbol: "gauge.with.dots.needle.67percent"
                    text: UserText.platformWording("cxbottle.conf Metal HUD Inspector")
                    textSize: TolvaneTheme.textSize.subheadline
                }
                Item { Layout.fillWidth: true }
                EngineStatusPill {
                    label: UserText.platformWording("MTL_HUD_LOG_ENABLED = 1 (Always On)")
                    symbol: "waveform.path.ecg"
                    tint: TolvaneTheme.green
                }
            }
            SwitchRow {
                objectName: "frameCounterSwitch"
                Layout.fillWidth: true
                label: "Frame Counter Overlay"
                infoTitle: "Frame Counter Overlay"
                infoMessage: UserText.platformWording("Writes MTL_HUD_ENABLED into cxbottle.conf so Apple's Metal FPS HUD appears on your next game launch.")
                infoIconSize: 11.5
                accessibleLabel: false
                enabled: card.model.hudSwitchesEnabled
                checked: card.model.hudVisible
                onToggledTo: value => card.model.setHUDVisible(value)
            }
            CardDivider {}
            SwitchRow {
                objectName: "compactLayoutSwitch"
                Layout.fillWidth: true
                label: "Compact Top-Right Layout"
                infoTitle: "Compact Top-Right Layout"
                infoMessage: "Always starts Off · Max 10×10 cm top-right when enabled, hiding internal & GPTK debug rows cleanly."
                infoIconSize: 11.5
                accessibleLabel: false
                enabled: card.model.hudSwitchesEnabled
                checked: card.model.hudCompact
                onToggledTo: value => card.model.setHUDCompact(value)
            }
            Flow {
                objectName: "readoutChips"
                visible: card.model.readoutChips.length > 0
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: card.model.readoutChips
                    InspectorReadoutChip {
                        required property var modelData
                        objectName: "readoutChip"
                        key: modelData.key
                        value: modelData.value
                        highlight: TolvaneTheme.tint(modelData.highlight)
                    }
                }
            }
            PageText {
                objectName: "configNotRead"
                visible: card.model.readoutChips.length === 0
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "cxbottle.conf has not been read yet — open or create a CrossOver bottle, then rescan."
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
            CardDivider {}
            Rectangle {
                objectName: "intelNote"
                visible: card.model.showsIntelNote
                Layout.fillWidth: true
                implicitHeight: intelRow.implicitHeight + 16
                radius: 8
                color: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.08)
                RowLayout {
                    id: intelRow
                    x: 10
                    y: 8
                    width: parent.width - 20
                    SymbolIcon { symbol: "info.circle.fill"; color: TolvaneTheme.orange }
                    PageText {
                        Layout.fillWidth: true
                        text: card.model.intelNote
                        textStyle: "caption"
                        color: TolvaneTheme.secondary
                        wrapMode: Text.WordWrap
                    }
                }
            }
            SwitchRow {
                objectName: "metalFXSwitch"
                Layout.fillWidth: true
                label: UserText.platformWording("Apple MetalFX Temporal Upscaling")
                infoTitle: UserText.platformWording("Apple MetalFX Temporal (D3DM_ENABLE_METALFX)")
                infoMessage: UserText.platformWording("Routes in-game DLSS into native Apple MetalFX Temporal Scaler for sharper Retina output on Apple Silicon.")
                enabled: card.model.graphicsSwitchesEnabled
                checked: card.model.enableMetalFX
                onToggledTo: value => card.model.setEnableMetalFX(value)
            }
            CardDivider {}
            SwitchRow {
                objectName: "metal4Switch"
                Layout.fillWidth: true
                label: UserText.platformWording("Metal 4 D3DMetal Pipeline")
                infoTitle: UserText.platformWording("Metal 4 Pipeline (D3DM_MTL4)")
                infoMessage: UserText.platformWording("Uses Apple Silicon's newest Metal 4 translation path inside CrossOver 26.")
                enabled: card.model.graphicsSwitchesEnabled
                checked: card.model.enableMetal4
                onToggledTo: value => card.model.setEnableMetal4(value)
            }
            CardDivider {}
            SwitchRow {
                objectName: "spatialUpscaleSwitch"
                Layout.fillWidth: true
                label: UserText.platformWording("DXMT MetalFX Spatial Upscaling")
                infoTitle: "DXMT Spatial Upscaling (DX11)"
                infoMessage: UserText.platformWording("Adds 1.33× MetalFX spatial upscaling for DirectX 10/11 titles on high-DPI Retina panels.")
                enabled: card.model.graphicsSwitchesEnabled
                checked: card.model.enableSpatialUpscale
                onToggledTo: value => card.model.setEnableSpatialUpscale(value)
            }
            CardDivider { visible: card.model.hasFlightMode }
            SwitchRow {
                objectName: "flightModeSwitch"
                visible: card.model.hasFlightMode
                Layout.fillWidth: true
                label: "Flight Mode (Force Offline)"
                infoTitle: "Flight Mode (Force Offline)"
                infoMessage: "Forces Tolvane and Steam into Offline Mode (WantsOfflineMode = 1) and skips live online lookups even while Wi-Fi is connected."
                checked: card.model.forceOfflineMode
                onToggledTo: value => card.model.setForceOfflineMode(value)
            }
        }
    }
}
