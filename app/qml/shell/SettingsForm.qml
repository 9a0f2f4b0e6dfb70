import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// A settings page: its sections one under the other, scrolling when they do not fit.
StudioScrollView {
    id: form

    default property alias sections: column.data

    content: Item {
        width: form.width
        implicitHeight: column.implicitHeight + 40
        height: implicitHeight
        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18
        }
    }
}
