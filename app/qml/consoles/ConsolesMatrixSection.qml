pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The consoles tab: the five family sections with their cards, as the header's filter and ready-only switch keep
// them.
ColumnLayout {
    id: matrix

    required property var model

    spacing: 18

    Repeater {
        model: matrix.model.gridSections
        ColumnLayout {
            id: section
            required property var modelData
            objectName: "section." + modelData.family
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                spacing: 8
                Text {
                    text: section.modelData.family
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: TolvaneTheme.primary
                }
                CountPill { text: section.modelData.count }
            }
            GridLayout {
                Layout.fillWidth: true
                columns: Math.max(1, Math.floor((width + 12) / (256 + 12)))
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: section.modelData.cards
                    ConsoleCard {
                        required property var modelData
                        objectName: "card." + modelData.id
                        card: modelData
                        artworkStore: matrix.model.customArtwork
                        Layout.fillWidth: true
                        Layout.preferredWidth: 256
                        onClicked: matrix.model.activateCard(modelData.id)
                    }
                }
            }
        }
    }
}
