import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A capsule of segments, one a choice, the chosen one lit (and checked): the preferred input's three-way switch on
// the input page and in the setup tour. Each segment is named `segmentName` followed by its choice's value, and wears
// the focus ring when the keyboard reaches it.
Rectangle {
    id: control

    // {value, label, symbol} a choice, in order.
    property var options: []
    property string current
    property string segmentName: "segment."
    property bool reduceMotion: TolvaneTheme.reduceMotion

    signal picked(string value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: TolvaneTheme.ultraThinMaterial
    border.width: 1
    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)

    Row {
        id: row
        x: 3
        y: 3
        spacing: 3
        Repeater {
            model: control.options
            AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: segment.modelData.value === control.current
                objectName: control.segmentName + segment.modelData.value // qmllint disable unqualified
                checked: segment.selected
                leftPadding: 11
                rightPadding: 11
                topPadding: 6
                bottomPadding: 6
                Accessible.name: segment.modelData.label
                Accessible.selected: segment.selected
                background: Rectangle {
                    radius: height / 2
                    color: segment.selected ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14) : TolvaneTheme.clear
                    Behavior on color {
                        enabled: !control.reduceMotion // qmllint disable unqualified
                        ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
                    }
                }
                contentItem: SymbolLabel {
                    symbol: segment.modelData.symbol
                    text: segment.modelData.label
                    symbolSize: 10.5
                    textSize: 11.5
                    weight: segment.selected ? Font.DemiBold : Font.Medium
                    color: segment.selected ? TolvaneTheme.primary : TolvaneTheme.secondary
                }
                onClicked: control.picked(segment.modelData.value) // qmllint disable unqualified
                FocusRing {
                    shown: segment.visualFocus
                    controlRadius: segment.height / 2
                }
            }
        }
    }
}
