import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// What the picture area shows before a frame: the spinner with the engine's words while it is busy, else the
// controller and the drop hint.
Column {
    id: placeholder

    property bool busy: false
    property string busyText
    property string hint
    property real symbolSize: 36
    property real textSize: TolvaneTheme.textSize.callout

    spacing: 10

    Spinner {
        objectName: "busySpinner"
        visible: placeholder.busy
        running: placeholder.busy
        implicitWidth: 48
        implicitHeight: 48
        anchors.horizontalCenter: parent.horizontalCenter
    }
    SymbolIcon {
        visible: !placeholder.busy
        symbol: "gamecontroller.fill"
        size: placeholder.symbolSize
        font.weight: Font.DemiBold
        color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.55)
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        objectName: "placeholderText"
        width: Math.min(implicitWidth, placeholder.parent ? placeholder.parent.width - 48 : implicitWidth)
        text: placeholder.busy ? placeholder.busyText : placeholder.hint
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: placeholder.textSize
        font.weight: Font.Medium
        color: TolvaneTheme.withAlpha(TolvaneTheme.white, placeholder.busy ? 0.85 : 0.65)
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
