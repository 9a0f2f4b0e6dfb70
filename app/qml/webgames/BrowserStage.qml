import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The open web game: the toolbar and a faint divider over the page, with a loading bar along the page's top edge.
// In immersive mode the toolbar leaves, and a transparent strip along the top shows the floating bar while the
// pointer is in it. The page's view exists only while the stage is shown.
Item {
    id: stage

    required property var model
    readonly property var browser: stage.model.browser
    property bool reduceMotion: TolvaneTheme.reduceMotion
    // The pointer is in the top strip of immersive mode: the floating bar shows.
    property bool showImmersiveHoverBar: false
    readonly property bool immersive: stage.browser.isImmersiveFullScreen
    readonly property var webView: pageLoader.item
    readonly property alias hoverStrip: hoverStrip
    readonly property alias loadingBar: loadingBar
    readonly property alias toolbar: toolbar
    readonly property alias shieldPopover: shieldPopover
    readonly property alias graphicsPopover: graphicsPopover

    // Back to the hub: the session's records end and the browser closes it.
    function backToHub() {
        shieldPopover.close()
        graphicsPopover.close()
        stage.model.backToHub()
    }

    onImmersiveChanged: stage.showImmersiveHoverBar = false

    Rectangle {
        anchors.fill: parent
        color: TolvaneTheme.black
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: toolbar
            objectName: "stageToolbar"
            visible: !stage.immersive
            Layout.fillWidth: true
            implicitHeight: toolbarRow.implicitHeight + 16
            color: TolvaneTheme.ultraThinMaterial

            RowLayout {
                id: toolbarRow
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 8

                SecondaryGlassButton {
                    id: backButton
                    objectName: "backToHub"
                    text: "Web Games"
                    ToolTip.visible: hovered
                    ToolTip.text: "Back to Instant Web Games Hub"
                    contentItem: SymbolLabel {
                        symbol: "chevron.left"
                        text: backButton.text
                        symbolSize: 11
                    }
                    onClicked: stage.backToHub()
                }
                Row {
                    spacing: 2
                    ToolbarIconButton {
                        objectName: "goBack"
                        symbol: "chevron.left"
                        help: "Back"
                        enabled: stage.browser.canGoBack
                        onClicked: if (stage.webView) stage.webView.goBack()
                    }
                    ToolbarIconButton {
                        objectName: "goForward"
                        symbol: "chevron.right"
                        help: "Forward"
                        enabled: stage.browser.canGoForward
                        onClicked: if (stage.webView) stage.webView.goForward()
                    }
                    ToolbarIconButton {
                        objectName: "reloadOrStop"
                        symbol: stage.browser.isLoading ? "xmark" : "arrow.triangle.2.circlepath"
                        help: stage.browser.isLoading ? "Stop" : "Reload"
                        onClicked: stage.browser.reloadOrStop()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: addressRow.implicitHeight + 12
                    radius: height / 2
                    color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.065)
                    border.width: 1
                    border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)

                    RowLayout {
                        id: addressRow
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 6
                        SymbolIcon {
                            objectName: "addressMark"
                            symbol: stage.browser.isSecureConnection ? "lock.fill" : "globe"
                            size: 10.5
                            font.weight: Font.DemiBold
                            color: stage.browser.isSecureConnection ? TolvaneTheme.green : TolvaneTheme.secondary
                        }
                        TextField {
                            id: addressField
                            objectName: "stageAddress"
                            Layout.fillWidth: true
                            placeholderText: "URL or search\u2026"
                            placeholderTextColor: TolvaneTheme.secondary
                            text: stage.browser.addressText
                            font.family: TolvaneTheme.fontFamily
                            font.pixelSize: TolvaneTheme.textSize.caption
                            color: TolvaneTheme.primary
                            background: null
                            padding: 0
                            onTextEdited: stage.browser.addressText = addressField.text
                            onAccepted: stage.browser.loadTypedAddress(addressField.text)
                            // The browser's address replaces what was typed whenever it changes.
                            Connections {
                                target: stage.browser
                                function onAddressTextChanged() { addressField.text = stage.browser.addressText }
                            }
                        }
                    }
                }
                StagePill {
                    id: shieldPill
                    objectName: "shieldPill"
                    symbol: stage.browser.adBlockerEnabled ? "shield.checkered" : "shield.slash"
                    text: stage.browser.adBlockerEnabled ? "Ad Block" : "Ads On"
                    help: "Ad Blocker, Popup Shield & Privacy Settings"
                    foreground: stage.browser.adBlockerEnabled ? TolvaneTheme.green : TolvaneTheme.orange
                    fill: TolvaneTheme.withAlpha(foreground, 0.14)
                    onClicked: shieldPopover.toggle()
                }
                StagePill {
                    objectName: "focusPill"
                    symbol: stage.browser.gameFocusMode ? "viewfinder.circle.fill" : "viewfinder"
                    text: "Game Focus"
                    help: "Isolate the game canvas edge-to-edge and hide website clutter"
                    foreground: stage.browser.gameFocusMode ? TolvaneTheme.white : TolvaneTheme.primary
                    fill: stage.browser.gameFocusMode ? TolvaneTheme.accent
                                                      : TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                    onClicked: stage.browser.gameFocusMode = !stage.browser.gameFocusMode
                }
                StagePill {
                    id: graphicsPill
                    objectName: "graphicsPill"
                    symbol: "wand.and.stars"
                    text: "Graphics"
                    help: "Enhance game sharpness, contrast, CRT scanlines, zoom & audio"
                    foreground: stage.browser.graphicsPreset !== "Native" ? TolvaneTheme.accent : TolvaneTheme.primary
                    onClicked: graphicsPopover.toggleFrom(graphicsPill)
                }
                ToolbarIconButton {
                    objectName: "mute"
                    symbol: stage.browser.muteAudio ? "speaker.slash.fill" : "speaker.wave.2.fill"
                    help: stage.browser.muteAudio ? "Unmute Game Audio" : "Mute Game Audio"
                    onClicked: stage.browser.muteAudio = !stage.browser.muteAudio
                }
                ProminentGlassButton {
                    id: fullScreenButton
                    objectName: "enterFullScreen"
                    text: "Full Screen"
                    ToolTip.visible: hovered
                    ToolTip.text: "Fill 100% of the screen with the game (Esc to exit)"
                    contentItem: SymbolLabel {
                        symbol: "arrow.up.left.and.arrow.down.right"
                        text: fullScreenButton.text
                        color: TolvaneTheme.white
                    }
                    onClicked: stage.model.enterImmersiveFullScreen()
                }
            }
        }
        Rectangle {
            visible: !stage.immersive
            Layout.fillWidth: true
            implicitHeight: 1
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.14)
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: pageLoader
                anchors.fill: parent
                active: stage.visible
                sourceComponent: WebGameView {
                    browser: stage.browser // qmllint disable
                }
            }
            LoadingBar {
                id: loadingBar
                objectName: "loadingBar"
                width: parent.width
                loading: stage.browser.isLoading
                progress: stage.browser.loadProgress
                reduceMotion: stage.reduceMotion
            }
        }
    }

    Item {
        id: hoverStrip
        objectName: "hoverStrip"
        visible: stage.immersive
        width: parent.width
        height: stage.showImmersiveHoverBar ? 62 : 12
        Behavior on height {
            enabled: !stage.reduceMotion
            NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
        }

        HoverHandler {
            id: stripHover
            onHoveredChanged: stage.showImmersiveHoverBar = stripHover.hovered
        }
        ImmersiveHUD {
            id: hud
            objectName: "immersiveHUD"
            model: stage.model
            anchors.horizontalCenter: parent.horizontalCenter
            y: stage.showImmersiveHoverBar ? 10 : -height
            opacity: stage.showImmersiveHoverBar ? 1 : 0
            visible: opacity > 0
            Behavior on y {
                enabled: !stage.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }
            Behavior on opacity {
                enabled: !stage.reduceMotion
                NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
            }
            onGraphicsToggled: graphicsPopover.toggleFrom(hud.graphicsButton)
        }
    }

    ShieldPopover {
        id: shieldPopover
        model: stage.model
        anchorItem: shieldPill
    }
    GraphicsPopover {
        id: graphicsPopover
        model: stage.model
        anchorItem: graphicsPill

        // The toolbar's and the floating bar's Graphics buttons share the one popover.
        function toggleFrom(button) {
            if (graphicsPopover.visible) {
                graphicsPopover.close()
                return
            }
            graphicsPopover.anchorItem = button
            graphicsPopover.open()
        }
    }
}
