import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design

// An item of the rail's options menu: a symbol and a label.
MenuItem {
    id: item

    property string symbol

    contentItem: Row {
        spacing: 8
        leftPadding: 4
        SymbolIcon {
            symbol: item.symbol
            size: 13
            color: TolvaneTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        ControlText {
            text: item.text
            font.pixelSize: TolvaneTheme.textSize.body
            color: TolvaneTheme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        implicitWidth: 260
        implicitHeight: 26
        radius: 5
        color: item.highlighted ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.85) : TolvaneTheme.clear
    }
}
