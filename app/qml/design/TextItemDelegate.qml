import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// A row of a list or a picker's popup with its text drawn as written.
ItemDelegate {
    id: row

    contentItem: ControlText {
        text: row.text
        font: row.font
        color: row.highlighted ? row.palette.highlightedText : row.palette.text
    }
}
