import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The SteamOS virtual machine: whether its launcher is installed, and the plan this machine and the last
// benchmark imply (hypervisor, free disk, guest processors, memory and refresh rate).
PageCard {
    id: card

    required property var model

    spacing: 14

    EngineCardHeader {
        symbol: "desktopcomputer"
        tint: TolvaneTheme.teal
        title: "SteamOS Micro-VM"
        subtitle: "Linux/Proton guest · Virtio-GPU Venus"
        titleAccessories: InfoPointButton {
            title: "SteamOS Micro-VM Detection"
            message: card.model.steamOSInfoMessage
        }
        EngineStatusPill {
            objectName: "steamOSPill"
            label: card.model.steamOSPill.label
            symbol: card.model.steamOSPill.symbol
            tint: TolvaneTheme.tint(card.model.steamOSPill.tint)
        }
    }
    CardDivider {}
    GridLayout {
        Layout.fillWidth: true
        // As many columns of at least 185 points as fit.
        columns: Math.max(1, Math.floor((width + 10) / (185 + 10)))
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: card.model.vmTiles
            VMFactTile {
                required property var modelData
                objectName: "vmTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: modelData.title
                value: modelData.value
                detail: modelData.detail
                tint: TolvaneTheme.tint(modelData.tint)
            }
        }
    }
    PageText {
        objectName: "vmOptional"
        visible: card.model.vmFooter === "optional"
        text: UserText.platformWording("Optional — games currently route through CrossOver or Whisky.")
        textStyle: "caption"
        color: TolvaneTheme.secondary
    }
    RowLayout {
        objectName: "vmBenchmarkPrompt"
        visible: card.model.vmFooter === "benchmark"
        PageText {
            Layout.fillWidth: true
            text: "Run a quick hardware benchmark so Tolvane can compute exact VM CPU, memory, and refresh targets."
            textStyle: "caption"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
        SecondaryGlassButton {
            objectName: "openBenchmarkLabButton"
            text: "Open Benchmark Lab"
            onClicked: card.model.openBenchmarkLab()
        }
    }
}
