import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// The platform's push button with its text drawn as written; checked and highlighted it shows its lit colours.
Button {
    id: control

    contentItem: ControlText {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        color: control.checked || control.highlighted ? control.palette.brightText : control.palette.buttonText
    }
}
