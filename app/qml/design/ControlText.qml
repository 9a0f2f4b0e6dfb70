import QtQuick
import Tolvane.Design

// The one way a control draws its text: exactly as it is written. An "&" is a character, never a mnemonic
// underline (Qt's mnemonic shortcuts are off wherever the design system is loaded), and no markup is read into it.
Text {
    textFormat: Text.PlainText
    font.family: TolvaneTheme.fontFamily
    font.pixelSize: TolvaneTheme.textSize.body
    color: TolvaneTheme.primary
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
