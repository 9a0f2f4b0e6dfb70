import QtQuick
import Tolvane.Design

// The level emblem: a rounded glass square with "LVL" over the level, or the person symbol while the level is
// hidden (an empty number).
Item {
    id: emblem

    property string number

    implicitWidth: 56
    implicitHeight: 56

    SoftShadow {
        shapeWidth: emblem.width
        shapeHeight: emblem.height
        cornerRadius: 15
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.16)
        blurRadius: 8
        offsetY: 3
    }
    GlassShape {
        anchors.fill: parent
        radius: 15
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
        strokeStops: TolvaneTheme.specularRim(1.15)
        strokeWidth: 1
    }
    SymbolIcon {
        objectName: "emblemPerson"
        anchors.centerIn: parent
        visible: emblem.number.length === 0
        symbol: "person.crop.circle"
        size: 24
        font.weight: Font.Medium
        color: TolvaneTheme.secondary
    }
    Column {
        anchors.centerIn: parent
        visible: emblem.number.length > 0
        spacing: -1

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "LVL"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 9
            font.weight: Font.Bold
            color: TolvaneTheme.secondary
        }
        Text {
            objectName: "emblemNumber"
            anchors.horizontalCenter: parent.horizontalCenter
            text: emblem.number
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: 21
            font.weight: Font.Bold
            color: TolvaneTheme.primary
        }
    }
}
