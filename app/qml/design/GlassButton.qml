import QtQuick
import QtQuick.Templates as T
import Tolvane.Design

// The capsule push button of frosted glass that the three glass styles share; they differ only in the
// constants set here. The hover look shows only while the button is enabled, and blends in and out over the
// shared hover curve; the pressed scale follows the press curve. Reached by the keyboard, it wears the focus ring.
T.Button {
    id: control

    readonly property bool isHovered: hovered && enabled
    // 0 at rest, 1 hovered: the styles blend each hover-dependent value with `hoverMix`.
    property real hoverAmount: isHovered ? 1 : 0

    property int labelWeight: Font.DemiBold
    property color labelColor: TolvaneTheme.primary
    property var fillStops: []
    property var sheenStops: []
    property int sheenDirection: GlassShape.TopToBottom
    property var borderStops: []
    property int borderDirection: GlassShape.TopToBottom
    property color shadowColor: TolvaneTheme.clear
    property real shadowRadius: 0
    property real shadowOffset: 0
    property real disabledOpacity: 0.5

    hoverEnabled: true
    horizontalPadding: 14
    verticalPadding: 7.5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : disabledOpacity
    scale: enabled && pressed ? 0.96 : 1

    function hoverMix(rest, hovered) {
        return rest + (hovered - rest) * hoverAmount
    }

    Behavior on hoverAmount {
        NumberAnimation {
            duration: TolvaneTheme.hoverDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: TolvaneTheme.easeOutCurve
        }
    }
    Behavior on scale {
        NumberAnimation {
            duration: TolvaneTheme.pressDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: TolvaneTheme.easeOutCurve
        }
    }

    font.family: TolvaneTheme.fontFamily
    font.pixelSize: TolvaneTheme.textSize.body
    font.weight: labelWeight

    contentItem: ControlText {
        text: control.text
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
    }

    background: Item {
        implicitWidth: 40
        implicitHeight: 28

        SoftShadow {
            shapeWidth: parent.width
            shapeHeight: parent.height
            cornerRadius: parent.height / 2
            color: control.shadowColor
            blurRadius: control.shadowRadius
            offsetY: control.shadowOffset
        }
        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: control.fillStops
        }
        GlassShape {
            anchors.fill: parent
            capsule: true
            fillDirection: control.sheenDirection
            fillStops: control.sheenStops
        }
        GlassShape {
            anchors.fill: parent
            capsule: true
            strokeDirection: control.borderDirection
            strokeStops: control.borderStops
            strokeWidth: 1
        }
        FocusRing {
            shown: control.visualFocus
            controlRadius: parent.height / 2
        }
    }
}
