import QtQuick
import Tolvane.Design

// The accent outline a control draws around itself while it holds the keyboard's focus, reached by Tab or Backtab
// rather than by a click, so a keyboard user sees which control Space presses. It fills its parent grown by its gap
// on every side and follows the parent's rounding: a control of corner radius r gives r here, a capsule half its
// height.
Rectangle {
    // The control's `visualFocus`, or the `activeFocus` of an item that only a key can focus.
    property bool shown: false
    property real controlRadius: 0
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: controlRadius > 0 ? controlRadius + gap + border.width : 0
    color: TolvaneTheme.clear
    border.width: 2
    border.color: TolvaneTheme.accent
    visible: shown
}
