import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// A one-click demo of a built-in core; lit while its system runs on the stage.
T.AbstractButton {
    id: control

    property bool active: false

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 11
    // No hover look.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: active

    background: GlassShape {
        capsule: true
        fillStops: [TolvaneTheme.stop(0, control.active ? TolvaneTheme.accent
                                                        : TolvaneTheme.withAlpha(TolvaneTheme.primary,
                                                                                 TolvaneTheme.darkScheme ? 0.1 : 0.07))]
        strokeStops: [TolvaneTheme.stop(0, control.active ? TolvaneTheme.withAlpha(TolvaneTheme.white, 0.28)
                                                          : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1))]
        strokeWidth: 0.75
    }
    contentItem: Item {
        Text {
            id: label
            anchors.centerIn: parent
            text: control.text
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: control.active ? TolvaneTheme.white : TolvaneTheme.primary
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
