import QtQuick
import Tolvane.Design
import "SymbolMap.js" as SymbolMap

// A named interface symbol drawn from the Material Icons font, filled with a vertical gradient from the first
// stop at its top to the last at its bottom.
GradientText {
    property string symbol
    property real size: 13
    property int weight: Font.Normal

    text: SymbolMap.material(symbol)
    font.family: "Material Icons"
    font.pixelSize: size
    font.weight: weight
}
