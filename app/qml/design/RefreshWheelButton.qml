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
    readonly property color tileFill: isRefreshing ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.14)
                                    : showSyncedPulse ? TolvaneTheme.withAlpha(TolvaneTheme.green, 0.12)
                                    : isHovered ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08) : TolvaneTheme.clear
    readonly property color tileBorder: isRefreshing ? TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.32)
                                      : showSyncedPulse ? TolvaneTheme.withAlpha(TolvaneTheme.green, 0.28)
                                      : TolvaneTheme.clear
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

    onIsRefreshingChanged: {
        if (isRefreshing) {
            showSyncedPulse = false
            pulseEnd.stop()
            startSpinning()
        } else {
            spinTimer.stop()
        }
    }

    onRefreshRevisionChanged: {
        if (isRefreshing) return
        pulseEnd.stop()
        showSyncedPulse = true
        pulseEnd.start()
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
        onTriggered: control.showSyncedPulse = false
    }

    Component.onDestruction: {
        spinTimer.stop()
        pulseEnd.stop()
    }

    component Glyph: Item {
        id: glyph
        property real size: 13.5
        implicitWidth: size + 4
        implicitHeight: size + 4

        SymbolIcon {
            anchors.centerIn: parent
            symbol: "checkmark"
            size: glyph.size - 1
            font.weight: Font.Bold
            color: TolvaneTheme.green
            opacity: control.showsCheckmark ? 1 : 0
            scale: control.showsCheckmark ? 1 : 0.5
            Behavior on opacity { enabled: !control.reduceMotion; NumberAnimation { duration: 160 } }
            Behavior on scale { enabled: !control.reduceMotion; NumberAnimation { duration: 160 } }
        }
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "arrow.triangle.2.circlepath"
            size: glyph.size
            font.weight: control.isRefreshing ? Font.DemiBold : Font.Medium
            color: control.glyphColor
            visible: !control.showsCheckmark
            rotation: control.spinAngle
        }
    }

    background: GlassShape {
        visible: !control.pillForm
        radius: 10
        fillStops: [TolvaneTheme.stop(0, control.tileFill)]
        strokeStops: [TolvaneTheme.stop(0, control.tileBorder)]
        strokeWidth: 0.9
    }

    contentItem: Item {
        Glyph {
            visible: !control.pillForm
            anchors.centerIn: parent
            size: 13.5
        }
        Row {
            id: pillRow
            visible: control.pillForm
            spacing: 5
            Glyph {
                size: 11.5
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
