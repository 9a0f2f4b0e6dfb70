import QtQuick
import "SymbolMap.js" as SymbolMap

// A named interface symbol drawn from the Material Icons font.
Text {
    property string symbol
    property real size: 13

    text: SymbolMap.material(symbol)
    font.family: "Material Icons"
    font.pixelSize: size
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
