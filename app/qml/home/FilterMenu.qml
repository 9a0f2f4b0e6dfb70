import QtQuick
import QtQuick.Controls.Basic
import Tolvane.Design
import "HomeMotion.js" as HomeMotion

// A discovery filter's drop-down: its current choice as a capsule, tinted while it differs from the first choice,
// and a menu of every choice with its symbol, a check mark after the current one.
Item {
    id: filterMenu

    // {id, text, symbol} in declaration order; the first is "no filter".
    property var options: []
    property string current
    property bool reduceMotion: TolvaneTheme.reduceMotion
    signal chosen(string id)

    readonly property var currentOption: options.find(option => option.id === current) || options[0] || ({})
    readonly property bool active: options.length > 0 && current !== options[0].id
    // The menu of choices; a test may look at its items.
    readonly property alias choices: menu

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
                id: item
                required property var modelData
                readonly property bool isCurrent: modelData.id === filterMenu.current
                objectName: "filterItem." + modelData.id
                text: modelData.text
                // The choice's symbol and text, and "checkmark" after the current one.
                contentItem: Row {
                    spacing: 6
                    SymbolLabel {
                        objectName: "choice"
                        symbol: item.modelData.symbol || ""
                        text: item.modelData.text
                        weight: Font.Normal
                        textSize: TolvaneTheme.textSize.body
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    SymbolIcon {
                        objectName: "checkmark"
                        visible: item.isCurrent
                        symbol: "checkmark"
                        size: TolvaneTheme.textSize.body
                        color: TolvaneTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onTriggered: filterMenu.chosen(modelData.id) // qmllint disable unqualified
            }
        }
    }
    // Tab reaches it, and Space or Return opens its menu.
    activeFocusOnTab: true
    Keys.onSpacePressed: menu.popup(filterMenu, 0, filterMenu.height)
    Keys.onReturnPressed: menu.popup(filterMenu, 0, filterMenu.height)
    FocusRing {
        shown: filterMenu.activeFocus
        controlRadius: filterMenu.height / 2
    }
}
