import QtQuick
import Tolvane.Library

// A wrapping row of pills, one per {label, symbol, tint} entry, identified by its label.
WrapPillFlowLayout {
    id: flow

    property var pills: []

    spacing: 5
    lineSpacing: 5

    Repeater {
        model: flow.pills
        GameInfoBadgePill {
            required property var modelData
            label: modelData.label
            symbol: modelData.symbol
            tintName: modelData.tint
        }
    }
}
