import QtQuick
import Tolvane.Design

// A caption of the inspector and the detail modal, wrapping within its width unless told to keep one line.
Text {
    property real textSize: TolvaneTheme.textSize.caption

    color: TolvaneTheme.secondary
    wrapMode: Text.Wrap
    font.family: TolvaneTheme.fontFamily
    font.pixelSize: textSize
}
