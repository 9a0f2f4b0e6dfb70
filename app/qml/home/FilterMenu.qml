import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design
import "HomeMotion.js" as HomeMotion

// A discovery filter's drop-down: its current choice as a capsule, tinted while it differs from the first choice,
// and a menu of every choice with a check mark on the current one.
Item {
    id: filterMenu

    // {id, text, symbol} in declaration order; the first is "no filter".
    property var options: []
    property string current
    property bool reduceMotion: TolvaneTheme.reduceMotion
    signal chosen(string id)

    readonly property var currentOption: options.find(option => option.id === current) || options[0] || ({})
    readonly property bool active: options.length > 0 && current !== options[0].id

    implicitWidth: label.implicitWidth + 22
    implicitHeight: label.implicitHeight + 10

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: filterMenu.active ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14) : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
        border.width: 1
        border.color: filterMenu.active ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.28) : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
        Behavior on color { enabled: !filterMenu.reduceMotion; ColorAnimation { duration: HomeMotion.layoutButton; easing.type: Easing.OutQuad } }
        Behavior on border.color { enabled: !filterMenu.reduceMotion; ColorAnimation { duration: HomeMotion.layoutButton; easing.type: Easing.OutQuad } }
    }
    SymbolLabel {
        id: label
        anchors.centerIn: parent
        spacing: 4
        symbol: filterMenu.currentOption.symbol || ""
        text: filterMenu.currentOption.text || ""
        textSize: 11
        weight: Font.Medium
        color: filterMenu.active ? TolvaneTheme.accent : TolvaneTheme.secondary
        Behavior on color { enabled: !filterMenu.reduceMotion; ColorAnimation { duration: HomeMotion.layoutButton; easing.type: Easing.OutQuad } }
    }
    TapHandler { onTapped: menu.popup(filterMenu, 0, filterMenu.height) }
    Menu {
        id: menu
        Repeater {
            model: filterMenu.options
            TextMenuItem {
                required property var modelData
                objectName: "filterItem." + modelData.id
                text: modelData.text
                checkable: true
                checked: modelData.id === filterMenu.current
                onTriggered: filterMenu.chosen(modelData.id) // qmllint disable unqualified
            }
        }
    }
}
