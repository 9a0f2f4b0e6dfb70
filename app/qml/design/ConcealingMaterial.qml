import QtQuick
import Tolvane.Design

// The material of a sheet's header and footer, over which the sheet's content scrolls: the window's colour
// dense enough that nothing behind it reads through (without a blur a thin tint would leave the text sharp).
Rectangle {
    color: TolvaneTheme.concealingMaterial
}
