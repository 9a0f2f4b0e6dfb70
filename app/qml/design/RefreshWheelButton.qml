import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The button that starts a rescan or reload and shows its progress: the circular arrows spin while the owner
// refreshes, and a finished refresh (a new `refreshRevision`) briefly turns them into a green check mark.
// Icon-only tile, or a pill of glyph and text when `compactPillLabel` is given.
T.AbstractButton {
    id: control

    property bool isRefreshing: false
    property int refreshRevision: 0
    property string helpText
    property string compactPillLabel
    property bool reduceMotion: TolvaneTheme.reduceMotion

    property real spinAngle: 0
    property bool showSyncedPulse: false
    readonly property bool isHovered: hovered
    readonly property bool pillForm: compactPillLabel.length > 0
    readonly property bool showsCheckmark: showSyncedPulse && !isRefreshing
    readonly property string pillText: showsCheckmark ? "Synced" : compactPillLabel
    readonly property real glyphSize: pillForm ? 11.5 : 13.5
    // The tile is the look without the pulse, cross-faded with the green pulse look as the check mark comes
    // and goes, so the tile's colour follows the same curve as the glyph.
    readonly property color restFill: isRefreshing ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                                    : isHovered ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08) : TolvaneTheme.clear
    readonly property color restBorder: isRefreshing ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.32)
                                      : TolvaneTheme.clear
    readonly property real pulseLookOpacity: isRefreshing ? 0 : checkmarkAmount
    readonly property color glyphColor: isRefreshing ? TolvaneTheme.accent
                                      : isHovered ? TolvaneTheme.primary : TolvaneTheme.secondary
    readonly property bool spinning: spinTimer.running

    enabled: !isRefreshing
    hoverEnabled: true
    Accessible.name: helpText
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.text: helpText

    implicitWidth: pillForm ? pillRow.implicitWidth : 34
    implicitHeight: pillForm ? pillRow.implicitHeight : 34

    // How far the check mark has replaced the arrows: 0 arrows, 1 check mark. It follows `showsCheckmark`, eased
    // in over 0.16 s when a refresh is reported and out over 0.22 s when the pulse ends (at once with reduce
    // motion, or when a new refresh cuts the pulse).
    property real checkmarkAmount: 0
    // The owner's first values only set the look: the handlers below act on changes after the button appeared.
    property bool watching: false
    Component.onCompleted: watching = true

    onIsRefreshingChanged: {
        if (!watching) return
        if (isRefreshing) {
            pulseEnd.stop()
            showPulse(false, 0)
            startSpinning()
        } else {
            spinTimer.stop()
        }
    }

    onRefreshRevisionChanged: {
        if (!watching || isRefreshing) return
        pulseEnd.stop()
        showPulse(true, 160)
        pulseEnd.start()
    }

    function showPulse(shown, duration) {
        showSyncedPulse = shown
        pulseFade.stop()
        const target = showsCheckmark ? 1 : 0
        if (reduceMotion || duration <= 0) {
            checkmarkAmount = target
            return
        }
        pulseFade.to = target
        pulseFade.duration = duration
        pulseFade.start()
    }

    NumberAnimation {
        id: pulseFade
        target: control
        property: "checkmarkAmount"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: TolvaneTheme.easeOutCurve
    }

    function startSpinning() {
        spinTimer.stop()
        if (reduceMotion) return
        spinTimer.start()
    }

    // Each tick starts one 0.72 s turn; when the timer stops, the turn under way finishes upright.
    Timer {
        id: spinTimer
        interval: 720
        repeat: true
        triggeredOnStart: true
        onTriggered: control.spinAngle += 360
    }
    Behavior on spinAngle {
        NumberAnimation { duration: 720; easing.type: Easing.Linear }
    }

    Timer {
        id: pulseEnd
        interval: 1300
        onTriggered: control.showPulse(false, 220)
    }

    Component.onDestruction: {
        spinTimer.stop()
        pulseEnd.stop()
        pulseFade.stop()
    }

    // The wheel and its checkmark; the button hands it its state.
    component Glyph: Item {
        id: glyph
        property real size: 13.5
        property real checkmarkAmount: 0
        property bool refreshing: false
        property color glyphColor
        property real spinAngle: 0
        implicitWidth: size + 4
        implicitHeight: size + 4

        SymbolIcon {
            anchors.centerIn: parent
            symbol: "checkmark"
            size: glyph.size - 1
            font.weight: Font.Bold
            color: TolvaneTheme.green
            visible: glyph.checkmarkAmount > 0
            opacity: glyph.checkmarkAmount
            scale: glyph.checkmarkAmount
        }
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "arrow.triangle.2.circlepath"
            size: glyph.size
            font.weight: glyph.refreshing ? Font.DemiBold : Font.Medium
            color: glyph.glyphColor
            visible: glyph.checkmarkAmount < 1
            opacity: 1 - glyph.checkmarkAmount
            rotation: glyph.spinAngle
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.pillForm ? control.height / 2 : 10
    }

    background: Item {
        visible: !control.pillForm

        GlassShape {
            anchors.fill: parent
            opacity: 1 - control.pulseLookOpacity
            radius: 10
            fillStops: [TolvaneTheme.stop(0, control.restFill)]
            strokeStops: [TolvaneTheme.stop(0, control.restBorder)]
            strokeWidth: 0.9
        }
        GlassShape {
            anchors.fill: parent
            visible: control.pulseLookOpacity > 0
            opacity: control.pulseLookOpacity
            radius: 10
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.12))]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.green, 0.28))]
            strokeWidth: 0.9
        }
    }

    contentItem: Item {
        Glyph {
            visible: !control.pillForm
            anchors.centerIn: parent
            size: 13.5
            checkmarkAmount: control.checkmarkAmount
            refreshing: control.isRefreshing
            glyphColor: control.glyphColor
            spinAngle: control.spinAngle
        }
        Row {
            id: pillRow
            visible: control.pillForm
            spacing: 5
            Glyph {
                size: 11.5
                checkmarkAmount: control.checkmarkAmount
                refreshing: control.isRefreshing
                glyphColor: control.glyphColor
                spinAngle: control.spinAngle
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.pillText
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.Medium
                color: TolvaneTheme.primary
                maximumLineCount: 1
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
