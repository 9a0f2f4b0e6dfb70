import QtQuick
import Tolvane.Design

// A dark capsule over the picture holding one row of session facts.
Item {
    id: chip

    property real fillOpacity: 0.58
    property real horizontalInset: 9
    property real verticalInset: 4
    default property alias content: row.data

    implicitWidth: row.implicitWidth + 2 * horizontalInset
    implicitHeight: row.implicitHeight + 2 * verticalInset

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.black, chip.fillOpacity))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.16))]
        strokeWidth: 0.75
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
    }
}
