import QtQuick
import QtQml
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// A menu of the filter strip: the current choice with its symbol on a capsule, accent-coloured while the choice
// is not the first; its items check the current one.
T.AbstractButton {
    id: button

    property string symbol
    property var choices: []
    property string current
    readonly property bool active: button.choices.length > 0 && button.current !== button.choices[0]
    readonly property color tint: button.active ? TolvaneTheme.accent : TolvaneTheme.secondary
    readonly property alias menu: menu

    signal chosen(string choice)

    leftPadding: 11
    rightPadding: 11
    topPadding: 5
    bottomPadding: 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    text: button.current
    Accessible.name: button.current

    background: Rectangle {
        radius: height / 2
        color: button.active ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                             : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
        border.width: 1
        border.color: button.active ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.28)
                                    : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
    }
    contentItem: SymbolLabel {
        symbol: button.symbol
        text: button.text
        textSize: 11
        weight: Font.Medium
        color: button.tint
    }
    onClicked: menu.popup(button, 0, button.height)

    Menu {
        id: menu
    }
    Instantiator {
        model: button.choices
        delegate: TextMenuItem {
            required property string modelData
            text: modelData
            checkable: true
            checked: modelData === button.current // qmllint disable unqualified
            onTriggered: button.chosen(modelData) // qmllint disable unqualified
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: button.height / 2
    }
}
