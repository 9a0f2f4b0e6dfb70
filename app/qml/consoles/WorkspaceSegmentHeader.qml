pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// The page header: the four tabs, the ready-only pill on the consoles tab, the engine's banner and the filter
// field (not on the inspector). A tab the user picks and the ready-only switch ease in over 0.15 s, unless motion
// is reduced.
RowLayout {
    id: header

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    spacing: 12

    Item {
        implicitWidth: tabs.implicitWidth + 6
        implicitHeight: tabs.implicitHeight + 6
        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09))]
            strokeWidth: 1
        }
        Row {
            id: tabs
            x: 3
            y: 3
            spacing: 3
            Repeater {
                model: header.model.tabs
                CapsuleToggle {
                    required property var modelData
                    objectName: "tab." + modelData.id
                    text: modelData.label
                    symbol: modelData.symbol
                    selected: header.model.activeTab === modelData.id
                    animated: !header.reduceMotion && header.model.tabChangeAnimated
                    fill: selected ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.13) : TolvaneTheme.clear
                    Accessible.selected: selected
                    onClicked: header.model.activeTab = modelData.id
                }
            }
        }
    }
    T.AbstractButton {
        id: readyPill
        objectName: "readyPill"
        visible: header.model.showsReadyPill
        readonly property bool on: header.model.onlyReadyConsoles
        property color fillColor: on ? TolvaneTheme.withAlpha(TolvaneTheme.green, 0.16)
                                     : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.05)
        property color strokeColor: on ? TolvaneTheme.withAlpha(TolvaneTheme.green, 0.35)
                                       : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09)
        property color dotColor: on ? TolvaneTheme.green : TolvaneTheme.withAlpha(TolvaneTheme.secondary, 0.5)
        property color labelColor: on ? TolvaneTheme.primary : TolvaneTheme.secondary
        Behavior on fillColor { enabled: !header.reduceMotion; ToggleEase {} }
        Behavior on strokeColor { enabled: !header.reduceMotion; ToggleEase {} }
        Behavior on dotColor { enabled: !header.reduceMotion; ToggleEase {} }
        Behavior on labelColor { enabled: !header.reduceMotion; ToggleEase {} }
        text: header.model.readyPillText
        implicitWidth: readyRow.implicitWidth + 20
        implicitHeight: readyRow.implicitHeight + 13
        // No hover look.
        hoverEnabled: false
        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        Accessible.checked: on
        onClicked: header.model.onlyReadyConsoles = !on
        background: GlassShape {
            capsule: true
            fillStops: [TolvaneTheme.stop(0, readyPill.fillColor)]
            strokeStops: [TolvaneTheme.stop(0, readyPill.strokeColor)]
            strokeWidth: 0.75
        }
        contentItem: Item {
            Row {
                id: readyRow
                anchors.centerIn: parent
                spacing: 5
                Rectangle {
                    width: 7; height: 7; radius: 3.5
                    color: readyPill.dotColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: readyPill.text
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.DemiBold
                    color: readyPill.labelColor
                }
            }
        }
        FocusRing {
            shown: readyPill.visualFocus
            controlRadius: 3.5
        }
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 6 }
    Text {
        objectName: "headerBanner"
        visible: text.length > 0
        Layout.fillWidth: visible
        Layout.maximumWidth: implicitWidth
        text: header.model.engine.statusBanner
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: TolvaneTheme.fontFamily
        font.pixelSize: TolvaneTheme.textSize.caption
        color: TolvaneTheme.secondary
    }
    Item {
        objectName: "filterField"
        visible: header.model.showsFilterField
        implicitWidth: filterRow.implicitWidth + 20
        implicitHeight: filterRow.implicitHeight + 12
        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1))]
            strokeWidth: 1
        }
        Row {
            id: filterRow
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            SymbolIcon {
                symbol: "magnifyingglass"
                size: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            TextInput {
                id: filterInput
                objectName: "filterInput"
                width: 150
                text: header.model.filterText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.primary
                clip: true
                anchors.verticalCenter: parent.verticalCenter
                onTextEdited: header.model.filterText = text
                Text {
                    visible: filterInput.text.length === 0
                    text: "Filter consoles or cores…"
                    font: filterInput.font
                    color: TolvaneTheme.tertiary
                }
            }
            T.AbstractButton {
                id: clearFilterButton
                objectName: "clearFilter"
                visible: header.model.filterText.length > 0
                implicitWidth: 12
                implicitHeight: 12
                // No hover look.
                hoverEnabled: false
                Accessible.role: Accessible.Button
                Accessible.name: "Clear console filter"
                anchors.verticalCenter: parent.verticalCenter
                onClicked: header.model.filterText = ""
                contentItem: SymbolIcon {
                    symbol: "xmark.circle.fill"
                    size: TolvaneTheme.textSize.caption2
                    color: TolvaneTheme.secondary
                }
                FocusRing {
                    shown: clearFilterButton.visualFocus
                    controlRadius: clearFilterButton.height / 2
                }
            }
        }
    }
}
