import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The hub's hero: the title with the content-blocking capsule and the controller chip, Add Site, and the address
// field that opens an address or filters the catalogue, with Open Browser and the guide portal's button.
HeroGlassSurface {
    id: hero

    required property var model
    readonly property var browser: hero.model.browser
    readonly property var hub: hero.model.hub
    readonly property alias addressField: addressField
    readonly property alias addSitePopover: addSitePopover

    radius: 22
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: hero.width - 36
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Row {
                spacing: 8
                Text {
                    text: "Web Games"
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    font.letterSpacing: -0.24
                    color: TolvaneTheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                GlassPillBadge {
                    objectName: "adBlockCapsule"
                    symbol: "shield.checkered"
                    text: hero.browser.adBlockerEnabled ? "Ad Block \u00b7 " + hero.browser.activeRuleCount : "Ad Block Off"
                    tint: hero.browser.adBlockerEnabled ? TolvaneTheme.green : TolvaneTheme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                InfoPointButton {
                    title: "Built-In Ad-Blocked Gaming Browser"
                    message: "Play WebAssembly, WebGL 2, DOSBox, and Bring-Your-Own-Files browser ports natively inside Tolvane with 52 compiled WebKit ad-block rules, live GPU picture presets, CRT scanlines, Gamepad support, and edge-to-edge Immersive Full Screen."
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            CapsuleText {
                objectName: "controllerChip"
                visible: hero.browser.connectedControllerName.length > 0
                symbol: "gamecontroller.fill"
                text: hero.browser.connectedControllerName
                textColor: TolvaneTheme.green
                horizontalPadding: 10
                verticalPadding: 5
                color: TolvaneTheme.withAlpha(TolvaneTheme.green, 0.12)
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 10
            }
            SecondaryGlassButton {
                id: addSiteButton
                objectName: "addSite"
                text: "Add Site"
                contentItem: SymbolLabel {
                    symbol: "plus"
                    text: addSiteButton.text
                }
                onClicked: addSitePopover.toggle()

                AddSitePopover {
                    id: addSitePopover
                    model: hero.model
                    anchorItem: addSiteButton
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: addressRow.implicitHeight + 16
                radius: 11
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
                border.width: 1
                border.color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.11)

                RowLayout {
                    id: addressRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8
                    SymbolIcon {
                        symbol: "globe"
                        size: 13
                        font.weight: Font.DemiBold
                        color: TolvaneTheme.accent
                    }
                    TextField {
                        id: addressField
                        objectName: "hubAddress"
                        Layout.fillWidth: true
                        placeholderText: hero.model.addressPlaceholder
                        placeholderTextColor: TolvaneTheme.secondary
                        text: hero.hub.searchOrURLText
                        font.family: TolvaneTheme.fontFamily
                        font.pixelSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.primary
                        background: null
                        padding: 0
                        onTextEdited: hero.hub.searchOrURLText = text
                        onAccepted: hero.model.launchFromAddressField(false)
                        // A reset of the filters clears the field too.
                        Connections {
                            target: hero.hub
                            function onFiltersChanged() {
                                if (addressField.text !== hero.hub.searchOrURLText) addressField.text = hero.hub.searchOrURLText
                            }
                        }
                    }
                    ToolbarIconButton {
                        objectName: "clearAddress"
                        visible: hero.hub.searchOrURLText.length > 0
                        symbol: "xmark.circle.fill"
                        help: "Clear web address or search"
                        background: null
                        onClicked: hero.hub.searchOrURLText = ""
                    }
                }
            }
            ProminentGlassButton {
                id: openButton
                objectName: "openBrowser"
                text: "Open Browser"
                enabled: hero.hub.canLaunch
                contentItem: SymbolLabel {
                    symbol: "arrow.right.circle.fill"
                    text: openButton.text
                    textSize: TolvaneTheme.textSize.callout
                    color: TolvaneTheme.white
                }
                onClicked: hero.model.launchFromAddressField(false)
            }
            SecondaryGlassButton {
                id: guideButton
                objectName: "openGuide"
                text: "Lumoria Guide"
                ToolTip.visible: hovered
                ToolTip.text: hero.model.guideHelp
                contentItem: SymbolLabel {
                    symbol: "sparkles"
                    text: guideButton.text
                }
                onClicked: hero.model.openWebGame("portal-lumoria-guide", false)
            }
        }
    }
}
