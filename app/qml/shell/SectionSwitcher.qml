pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tolvane.Design
import Tolvane.Shell

// The header's title slot for a rail destination that covers two sections: one capsule button per section,
// the selected one filled.
Item {
    id: switcher

    property var sections: []
    property string selectedSection

    signal sectionSelected(string section)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6

    GlassShape {
        anchors.fill: parent
        capsule: true
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.ultraThinMaterial)]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.09))]
        strokeWidth: 1
    }
    Row {
        id: row
        x: 3
        y: 3
        spacing: 4
        Repeater {
            model: switcher.sections
            T.AbstractButton {
                id: button
                required property string modelData
                readonly property bool active: modelData === switcher.selectedSection
                objectName: "switch." + modelData
                implicitWidth: label.implicitWidth + 24
                implicitHeight: label.implicitHeight + 12
                Accessible.role: Accessible.Button
                Accessible.name: StudioSections.title(modelData)
                Accessible.selected: active
                onClicked: switcher.sectionSelected(modelData)

                background: GlassShape {
                    capsule: true
                    fillStops: [TolvaneTheme.stop(0, button.active ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.13)
                                                                   : TolvaneTheme.clear)]
                }
                contentItem: Item {
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            symbol: StudioSections.symbol(button.modelData)
                            size: 11
                            font.weight: Font.DemiBold
                            color: button.active ? TolvaneTheme.primary : TolvaneTheme.secondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: StudioSections.title(button.modelData)
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: button.active ? Font.DemiBold : Font.Medium
                            color: button.active ? TolvaneTheme.primary : TolvaneTheme.secondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                FocusRing {
                    shown: button.visualFocus
                    controlRadius: 0
                }
            }
        }
    }
}
