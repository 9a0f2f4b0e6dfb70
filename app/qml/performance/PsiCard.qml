import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The performance suitability index of the run on show: its percentage in its band's colour, a bar filled to the
// clamped index (at least 8 points while there is a run) and the scale of what each range means.
PageCard {
    id: card

    required property var model
    property bool reduceMotion: TolvaneTheme.reduceMotion

    spacing: 8

    RowLayout {
        SymbolLabel {
            symbol: "gauge.with.dots.needle.67percent"
            text: "Performance Suitability Index (PSI)"
            textSize: TolvaneTheme.textSize.callout
        }
        Item { Layout.fillWidth: true }
        PageText {
            objectName: "psiText"
            text: card.model.psiText
            textStyle: "callout"
            font.bold: true
            color: TolvaneTheme.tint(card.model.psiTint)
        }
    }
    Item {
        id: track
        objectName: "psiTrack"
        Layout.fillWidth: true
        implicitHeight: 10
        GlassShape {
            anchors.fill: parent
            capsule: true
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08))]
        }
        GlassShape {
            objectName: "psiFill"
            visible: width > 0
            height: parent.height
            width: card.model.hasReport ? Math.max(8, track.width * card.model.psiFraction) : 0
            capsule: true
            fillDirection: GlassShape.LeadingToTrailing
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.blue), TolvaneTheme.stop(0.5, TolvaneTheme.purple),
                        TolvaneTheme.stop(1, TolvaneTheme.green)]
            Behavior on width {
                enabled: !card.reduceMotion && !TolvaneTheme.disableEntranceAnimations
                NumberAnimation { duration: TolvaneTheme.entranceDuration; easing.type: Easing.OutQuad }
            }
        }
    }
    RowLayout {
        PageText { text: "0% · 1080p Low"; textStyle: "caption2"; color: TolvaneTheme.secondary }
        Item { Layout.fillWidth: true }
        PageText { text: "50% · 1440p Balanced"; textStyle: "caption2"; color: TolvaneTheme.secondary }
        Item { Layout.fillWidth: true }
        PageText { text: "100% · 1440p High · 120 Hz"; textStyle: "caption2"; color: TolvaneTheme.secondary }
    }
}
