pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The per-game overrides: four menus, the full-screen switch, the launch arguments and the reset. Every change goes
// straight to the inspector's model, which stores and persists it; the card shows what the model says.
ColumnCard {
    id: card

    required property var inspector
    readonly property var overrides: inspector.overrides

    objectName: "overrideEditor"
    spacing: 10

    RowLayout {
        width: parent.width
        CaptionText {
            text: "Per-Game Overrides"
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        TagPill {
            objectName: "customizedBadge"
            visible: card.overrides.customized === true
            text: "Customized"
            color: TolvaneTheme.accent
            fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
            weight: Font.DemiBold
        }
    }
    Repeater {
        model: card.overrides.menus || []
        RowLayout {
            id: menuRow
            required property var modelData
            width: card.width - 20
            Text {
                text: menuRow.modelData.label
                color: TolvaneTheme.primary
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                Layout.fillWidth: true
            }
            ComboBox {
                id: menu
                objectName: "overrideMenu." + menuRow.modelData.menu
                Layout.preferredWidth: 145
                implicitHeight: 26
                palette.button: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                palette.buttonText: TolvaneTheme.primary
                palette.dark: TolvaneTheme.secondary
                palette.window: TolvaneTheme.windowBackground
                palette.text: TolvaneTheme.primary
                palette.highlight: TolvaneTheme.accent
                palette.highlightedText: TolvaneTheme.white
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                model: menuRow.modelData.entries
                textRole: "title"
                valueRole: "value"
                currentIndex: menuRow.modelData.currentIndex
                // The open list marks its current or hovered entry with an accent wash under the scheme's own text
                // colour: the style's default drew the highlighted text white over the desktop's light shade.
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData.title
                    font.weight: menu.currentIndex === index ? Font.DemiBold : Font.Normal
                    highlighted: menu.highlightedIndex === index
                    hoverEnabled: menu.hoverEnabled
                    palette.text: TolvaneTheme.primary
                    palette.highlightedText: TolvaneTheme.primary
                    palette.light: Qt.tint(TolvaneTheme.windowBackground, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.2))
                    palette.midlight: Qt.tint(TolvaneTheme.windowBackground, TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.3))
                }
                onActivated: index => card.inspector.chooseOverride(menuRow.modelData.menu,
                                                                     menuRow.modelData.entries[index].value)
            }
        }
    }
    Switch {
        objectName: "fullScreenSwitch"
        text: "Full Screen"
        palette.windowText: TolvaneTheme.primary
        palette.base: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12)
        palette.light: TolvaneTheme.white
        palette.dark: TolvaneTheme.accent
        palette.mid: TolvaneTheme.secondary
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption
        checked: card.overrides.fillScreen === true
        onToggled: card.inspector.setOverrideFillScreen(checked)
    }
    Column {
        width: parent.width
        spacing: 4
        CaptionText { text: "Custom Steam Launch Args" }
        TextField {
            id: arguments
            objectName: "launchArguments"
            width: parent.width
            placeholderText: "e.g. -vulkan -novid"
            implicitHeight: 26
            color: TolvaneTheme.primary
            placeholderTextColor: TolvaneTheme.secondary
            palette.base: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
            palette.mid: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.2)
            palette.highlight: TolvaneTheme.accent
            font.family: "monospace"
            font.pixelSize: TolvaneTheme.textSize.caption
            // While the user types, the field keeps its own text and cursor: spaces alone store nothing, yet stay.
            onTextEdited: card.inspector.setLaunchArguments(text)
            Binding on text {
                when: !arguments.activeFocus
                value: card.overrides.launchArguments || ""
                restoreMode: Binding.RestoreNone
            }
        }
    }
    SecondaryGlassButton {
        objectName: "resetOverrides"
        width: parent.width
        enabled: card.overrides.customized === true
        contentItem: SymbolLabel {
            symbol: "arrow.uturn.backward"
            text: "Reset to Measured Baseline"
            weight: Font.Medium
        }
        onClicked: card.inspector.resetOverrides()
    }
}
