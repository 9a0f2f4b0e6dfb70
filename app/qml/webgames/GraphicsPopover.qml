import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// The picture of the page: the five presets, the colour and zoom sliders, the four switches and the two page
// actions. Every control writes the browser at once.
PopoverPanel {
    id: popover

    required property var model
    readonly property var browser: popover.model.browser

    panelWidth: 340

    RowLayout {
        Layout.fillWidth: true
        SymbolLabel {
            symbol: "wand.and.stars"
            text: "Web Graphics & Display"
            textSize: TolvaneTheme.textSize.headline
        }
        Item { Layout.fillWidth: true }
        SecondaryGlassButton {
            objectName: "resetGraphics"
            text: "Reset"
            onClicked: popover.browser.resetGraphics()
        }
    }
    RowLayout {
        objectName: "presetRow"
        Layout.fillWidth: true
        spacing: 5
        Repeater {
            model: popover.model.presets
            delegate: T.AbstractButton {
                id: presetButton
                required property var modelData
                readonly property bool selected: popover.browser.graphicsPreset === modelData.name // qmllint disable unqualified
                objectName: "preset." + modelData.name
                Layout.fillWidth: true
                // The symbol and the name stand in the middle, the padding even above and below them.
                topPadding: 6
                bottomPadding: 6
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                Accessible.name: modelData.name
                background: Rectangle {
                    radius: 8
                    color: presetButton.selected ? TolvaneTheme.accent : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.07)
                }
                contentItem: Column {
                    id: presetLabel
                    spacing: 3
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: presetButton.modelData.symbol
                        size: 11
                        color: presetButton.selected ? TolvaneTheme.white : TolvaneTheme.primary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: presetButton.modelData.name
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: presetButton.selected ? TolvaneTheme.white : TolvaneTheme.primary
                    }
                }
                onClicked: popover.browser.applyPresetNamed(modelData.name) // qmllint disable unqualified
                FocusRing {
                    shown: presetButton.visualFocus
                    controlRadius: 8
                }
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
    }
    SliderRow {
        objectName: "brightnessRow"
        Layout.fillWidth: true
        model: popover.model
        title: "Brightness"
        from: 0.7
        to: 1.35
        value: popover.browser.brightness
        onMoved: (value) => popover.browser.brightness = value
    }
    SliderRow {
        objectName: "contrastRow"
        Layout.fillWidth: true
        model: popover.model
        title: "Contrast"
        from: 0.8
        to: 1.4
        value: popover.browser.contrast
        onMoved: (value) => popover.browser.contrast = value
    }
    SliderRow {
        objectName: "saturationRow"
        Layout.fillWidth: true
        model: popover.model
        title: "Saturation"
        from: 0.5
        to: 1.5
        value: popover.browser.saturation
        onMoved: (value) => popover.browser.saturation = value
    }
    SliderRow {
        objectName: "zoomRow"
        Layout.fillWidth: true
        model: popover.model
        title: "Zoom"
        from: 0.75
        to: 1.5
        value: popover.browser.zoomScale
        onMoved: (value) => popover.browser.zoomScale = value
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
    }
    Switch {
        objectName: "pixelSwitch"
        Layout.fillWidth: true
        text: "Crisp Retro Pixel Scaling (Nearest-Neighbor)"
        checked: popover.browser.pixelSharpness
        onToggled: popover.browser.pixelSharpness = checked
    }
    Switch {
        objectName: "scanlineSwitch"
        Layout.fillWidth: true
        text: "Arcade CRT Scanlines"
        checked: popover.browser.crtScanlines
        onToggled: popover.browser.crtScanlines = checked
    }
    Switch {
        objectName: "focusSwitch"
        Layout.fillWidth: true
        text: "Game Focus Mode (Edge-to-Edge Canvas)"
        checked: popover.browser.gameFocusMode
        onToggled: popover.browser.gameFocusMode = checked
    }
    Switch {
        objectName: "muteSwitch"
        Layout.fillWidth: true
        text: "Mute Game Audio"
        checked: popover.browser.muteAudio
        onToggled: popover.browser.muteAudio = checked
    }
    RowLayout {
        spacing: 8
        SecondaryGlassButton {
            objectName: "focusKeyboard"
            text: "Focus Keyboard on Game"
            onClicked: popover.model.focusGameCanvas()
        }
        ProminentGlassButton {
            objectName: "pageFullScreen"
            text: "HTML5 Full Screen"
            onClicked: popover.model.requestPageFullScreen()
        }
    }
}
