import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// The hub's filters: the genre chips on a capsule bar, then the collection and controls menus.
RowLayout {
    id: strip

    required property var hub
    property bool reduceMotion: TolvaneTheme.reduceMotion

    spacing: 10

    StudioScrollView {
        // As wide as the chips while there is room; narrower, it scrolls.
        Layout.fillWidth: true
        Layout.preferredWidth: bar.width
        Layout.preferredHeight: bar.height
        Layout.maximumWidth: bar.width
        axes: Qt.Horizontal
        showsIndicators: false

        Rectangle {
            id: bar
            width: chips.implicitWidth + 6
            height: chips.implicitHeight + 6
            radius: height / 2
            color: TolvaneTheme.ultraThinMaterial
            border.width: 1
            border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)

            Row {
                id: chips
                x: 3
                y: 3
                spacing: 4
                Repeater {
                    model: strip.hub.genreChips
                    delegate: T.AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property bool selected: strip.hub.selectedGenre === modelData.title // qmllint disable unqualified
                        objectName: "genre." + modelData.title
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 5
                        bottomPadding: 5
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        Accessible.name: modelData.title
                        background: Rectangle {
                            radius: height / 2
                            color: chip.selected ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14) : TolvaneTheme.clear
                            Behavior on color {
                                enabled: !strip.reduceMotion // qmllint disable unqualified
                                ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
                            }
                        }
                        contentItem: SymbolLabel {
                            symbol: chip.modelData.symbol
                            text: chip.modelData.title
                            textSize: 11
                            symbolSize: 10
                            weight: chip.selected ? Font.DemiBold : Font.Medium
                            color: chip.selected ? TolvaneTheme.primary : TolvaneTheme.secondary
                        }
                        onClicked: strip.hub.selectedGenre = modelData.title // qmllint disable unqualified
                        FocusRing {
                            shown: chip.visualFocus
                            controlRadius: chip.height / 2
                        }
                    }
                }
            }
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }
    FilterMenu {
        objectName: "collectionMenu"
        symbol: "rectangle.stack"
        choices: strip.hub.collections
        current: strip.hub.selectedCollection
        onChosen: (choice) => strip.hub.selectedCollection = choice
    }
    FilterMenu {
        objectName: "controlsMenu"
        symbol: "gamecontroller"
        choices: strip.hub.controlTypes
        current: strip.hub.selectedControl
        onChosen: (choice) => strip.hub.selectedControl = choice
    }
}
