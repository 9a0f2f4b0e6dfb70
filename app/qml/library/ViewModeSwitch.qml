pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The grid/list switch: two symbol buttons in a capsule, the current one filled with the accent colour.
Item {
    id: viewSwitch

    property string viewMode: "grid"
    signal chosen(string mode)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TolvaneTheme.ultraThinMaterial
        border.width: 1
        border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)
    }
    Row {
        id: row
        x: 3
        y: 3
        spacing: 2

        Repeater {
            model: [{ mode: "grid", symbol: "square.grid.2x2", help: "Cover Art Grid" },
                    { mode: "list", symbol: "list.bullet", help: "Compact List" }]
            delegate: AbstractButton {
                id: modeButton
                required property var modelData
                readonly property bool current: viewSwitch.viewMode === modelData.mode

                objectName: "viewMode." + modelData.mode
                width: 26
                height: 22
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: modelData.help
                Accessible.name: modelData.help
                onClicked: viewSwitch.chosen(modelData.mode)

                contentItem: SymbolIcon {
                    symbol: modeButton.modelData.symbol
                    size: TolvaneTheme.textSize.caption + 1
                    font.weight: Font.DemiBold
                    color: modeButton.current ? TolvaneTheme.white : TolvaneTheme.secondary
                }
                background: Rectangle {
                    radius: height / 2
                    color: modeButton.current ? TolvaneTheme.accent : TolvaneTheme.clear
                }
                FocusRing {
                    shown: modeButton.visualFocus
                    controlRadius: modeButton.height / 2
                }
            }
        }
    }
}
