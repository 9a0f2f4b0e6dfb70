import QtQuick
import Tolvane.Design

// A small count on a faint capsule, beside a section's title.
Item {
    id: pill

    property string text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08))]
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: pill.text
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption2
        font.weight: Font.Bold
        color: TolvaneTheme.secondary
    }
}
