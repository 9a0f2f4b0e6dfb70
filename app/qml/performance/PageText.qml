import QtQuick
import Tolvane.Design

// A text of the performance pages in one of the theme's text styles.
Text {
    property string textStyle: "body"

    font.family: TolvaneTheme.fontFamily
    font.pixelSize: TolvaneTheme.textSize[textStyle]
    color: TolvaneTheme.primary
}
