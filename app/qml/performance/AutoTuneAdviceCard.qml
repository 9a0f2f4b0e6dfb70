import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// Advice toward a safer profile after a slow run: the reason, the preview's resolution, upscaler and quality, and
// the button that writes it into the selected game's settings.
PageCard {
    id: card

    required property var model

    outlineColor: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.35)

    RowLayout {
        spacing: 8
        Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: 8
            color: TolvaneTheme.withAlpha(TolvaneTheme.orange, 0.14)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "wand.and.stars"
                size: 16
                font.weight: Font.DemiBold
                color: TolvaneTheme.orange
            }
        }
        Column {
            spacing: 2
            PageText { text: "AutoTune Advisor"; textStyle: "headline" }
            PageText {
                text: "Real gameplay averaged below 45 FPS — a safer profile is recommended."
                textStyle: "caption"
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
    }
    PageText {
        objectName: "adviceReason"
        Layout.fillWidth: true
        text: card.model.adviceReason
        textStyle: "callout"
        wrapMode: Text.WordWrap
    }
    RowLayout {
        spacing: 10
        Repeater {
            model: card.model.adviceChips
            Rectangle {
                id: adviceChip
                required property var modelData
                objectName: "adviceChip"
                readonly property string value: adviceChip.modelData.value
                implicitWidth: chipColumn.implicitWidth + 20
                implicitHeight: chipColumn.implicitHeight + 12
                radius: 8
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
                Column {
                    id: chipColumn
                    x: 10
                    y: 6
                    spacing: 2
                    PageText { text: adviceChip.modelData.title; textStyle: "caption2"; color: TolvaneTheme.secondary }
                    PageText { text: adviceChip.modelData.value; textStyle: "caption"; font.weight: Font.DemiBold }
                }
            }
        }
        Item { Layout.fillWidth: true }
        ProminentGlassButton {
            objectName: "applySaferProfileButton"
            enabled: card.model.canApplyAdvice
            text: "Apply Safer Profile"
            contentItem: SymbolLabel {
                symbol: "checkmark.shield"
                text: "Apply Safer Profile"
                textSize: TolvaneTheme.textSize.callout
                color: TolvaneTheme.white
            }
            onClicked: card.model.applySaferProfile()
        }
    }
    PageText {
        objectName: "adviceNote"
        visible: text.length > 0
        Layout.fillWidth: true
        text: card.model.adviceNote
        textStyle: "caption"
        color: TolvaneTheme.secondary
        wrapMode: Text.WordWrap
    }
}
