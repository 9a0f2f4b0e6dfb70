import QtQuick
import Tolvane.Design

// The application's icon tile: the packaged image asset "tolvane-icon" when the application has it, else an
// accent-to-indigo tile with the gauge symbol in white. The asset is drawn with the tile's own rounded corners.
Item {
    id: mark

    property real size: 28
    // The image asset shown as the tile, looked up when the mark is built.
    property string assetName: "tolvane-icon"

    readonly property real cornerRadius: size * 0.24
    readonly property real shadowRadius: Math.max(2, size * 0.14)
    readonly property real shadowOffset: Math.max(1, size * 0.06)
    readonly property bool showsIcon: icon.ready

    width: size
    height: size
    Accessible.ignored: true

    SoftShadow {
        shapeWidth: mark.size
        shapeHeight: mark.size
        cornerRadius: mark.cornerRadius
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.22)
        blurRadius: mark.shadowRadius
        offsetY: mark.shadowOffset
    }
    GlassShape {
        anchors.fill: parent
        visible: !mark.showsIcon
        radius: mark.cornerRadius
        fillDirection: GlassShape.TopLeadingToBottomTrailing
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.accent), TolvaneTheme.stop(1, TolvaneTheme.indigo)]
    }
    SymbolIcon {
        visible: !mark.showsIcon
        anchors.fill: parent
        anchors.margins: mark.size * 0.22
        symbol: "gauge.with.dots.needle.67percent"
        size: mark.size * 0.56
        color: TolvaneTheme.white
    }
    AssetPicture {
        id: icon
        anchors.fill: parent
        name: mark.assetName
        visible: mark.showsIcon
    }
    GlassShape {
        anchors.fill: parent
        radius: mark.cornerRadius
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.white, 0.22))]
        strokeWidth: 0.75
    }
}
