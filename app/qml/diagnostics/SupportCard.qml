import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Support and recovery: copy the report, open the logs or the bottle, restore the last settings backup; then the
// optimizer's last message.
PageCard {
    id: card

    required property var model

    Row {
        spacing: 6
        PageText { text: "Support & Recovery"; textStyle: "headline" }
        InfoPointButton {
            title: "Support & Recovery"
            message: "Copy a diagnostic bundle, inspect logs or CrossOver bottles, restore backed-up game configs, or reopen the setup tour."
            iconSize: 11.5
        }
    }
    CardDivider {}
    GridLayout {
        objectName: "supportGrid"
        Layout.fillWidth: true
        // As many columns of at least 205 points as fit.
        columns: Math.max(1, Math.floor((width + 8) / (205 + 8)))
        columnSpacing: 8
        rowSpacing: 8
        ProminentGlassButton {
            objectName: "copyDiagnostics"
            Layout.fillWidth: true
            text: "Copy Full Diagnostics"
            contentItem: SymbolLabel {
                symbol: "doc.on.clipboard"
                text: "Copy Full Diagnostics"
                textSize: TolvaneTheme.textSize.callout
                color: TolvaneTheme.white
            }
            onClicked: card.model.copyDiagnostics()
        }
        SecondaryGlassButton {
            objectName: "openLogsFolder"
            Layout.fillWidth: true
            text: "Open Logs Folder"
            contentItem: SymbolLabel { symbol: "folder"; text: "Open Logs Folder"; textSize: TolvaneTheme.textSize.callout }
            onClicked: card.model.openLogsFolder()
        }
        SecondaryGlassButton {
            objectName: "openBottleFolder"
            Layout.fillWidth: true
            text: "Open Bottle Folder"
            contentItem: SymbolLabel { symbol: "shippingbox"; text: "Open Bottle Folder"; textSize: TolvaneTheme.textSize.callout }
            onClicked: card.model.appModel.showBottleFolder()
        }
        SecondaryGlassButton {
            objectName: "restoreBackup"
            Layout.fillWidth: true
            text: "Restore Backup"
            enabled: card.model.canRestoreBackup
            ToolTip.visible: hovered
            ToolTip.text: "Restore the last backed-up game settings file"
            contentItem: SymbolLabel {
                symbol: "arrow.uturn.backward"
                text: "Restore Backup"
                textSize: TolvaneTheme.textSize.callout
            }
            onClicked: card.model.restoreBackup()
        }
        SecondaryGlassButton {
            objectName: "rerunSetupWizard"
            Layout.fillWidth: true
            text: "Re-run Setup Wizard"
            contentItem: SymbolLabel { symbol: "sparkles"; text: "Re-run Setup Wizard"; textSize: TolvaneTheme.textSize.callout }
            onClicked: card.model.showTutorial()
        }
    }
    Row {
        objectName: "optimizerMessage"
        visible: card.model.optimizer.message.length > 0
        spacing: 4
        SymbolIcon {
            symbol: "checkmark.seal.fill"
            size: TolvaneTheme.textSize.caption
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        PageText {
            objectName: "optimizerMessageText"
            text: card.model.optimizer.message
            textFormat: Text.PlainText
            textStyle: "caption"
            color: TolvaneTheme.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
