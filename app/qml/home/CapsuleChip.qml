import QtQuick
import Tolvane.Design

// A plain capsule button: a text (with an optional count) that fills with the primary colour while selected.
Item {
    id: chip

    property string text
    property string countText
    property bool selected: false
    property real textSize: 11
    property real horizontalPadding: 10
    property real verticalPadding: 5
    property bool reduceMotion: TolvaneTheme.reduceMotion
    property int duration: 140
    signal clicked()

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.13) : TolvaneTheme.clear
        Behavior on color { ColorAnimation { duration: chip.reduceMotion ? 0 : chip.duration; easing.type: Easing.OutQuad } }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Text {
            text: chip.text
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: chip.textSize
            font.weight: chip.selected ? Font.DemiBold : Font.Medium
            color: chip.selected ? TolvaneTheme.primary : TolvaneTheme.secondary
        }
        Text {
            visible: chip.countText !== ""
            text: chip.countText
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: TolvaneTheme.withAlpha(chip.selected ? TolvaneTheme.primary : TolvaneTheme.secondary, 0.75)
            anchors.baseline: parent.children[0].baseline
        }
    }
    TapHandler { onTapped: chip.clicked() }
    // Tab reaches it, and Space or Return presses it, as a push button.
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    FocusRing {
        shown: chip.activeFocus
        controlRadius: chip.height / 2
    }
}
