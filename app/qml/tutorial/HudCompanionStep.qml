import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 5: the frame counter switch, which takes effect at once, and the companion bridge switch, which only
// records the choice until the tour ends.
ColumnLayout {
    id: step

    required property var tour

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        symbol: "iphone.radiowaves.left.and.right"
        title: "Frame Counter, iPhone & Streaming"
        subtitle: "Keep your game screen clean while still logging real FPS telemetry, and optionally pair your iPhone or iPad over local Wi-Fi with zero IP typing."
    }
    PageCard {
        Layout.fillWidth: true
        padding: 16
        spacing: 12
        TourSwitchRow {
            objectName: "hudSwitch"
            Layout.fillWidth: true
            title: UserText.platformWording("Show compact Metal HUD overlay on screen")
            detail: UserText.platformWording("Off by default so gameplay stays unobstructed. Background FPS logging (MTL_HUD_LOG_ENABLED=1) always stays on so your Performance charts work automatically.")
            checked: step.tour.hudVisible
            onToggled: on => step.tour.hudVisible = on
        }
        CardDivider { opacity: 0.25 / 0.35 }
        TourSwitchRow {
            objectName: "shareSwitch"
            Layout.fillWidth: true
            title: "Enable iPhone & iPad Companion Bridge (Bonjour _tolvane._tcp)"
            detail: "Private network only (Wi-Fi / Tailscale) guarded by a 6-digit pairing code with 5-attempt lockout. Launch or stop any game from your phone and hand off to Moonlight + Sunshine."
            checked: step.tour.shareWithPhone
            onToggled: on => step.tour.shareWithPhone = on
        }
    }
}
