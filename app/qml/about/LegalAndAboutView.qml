import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The about sheet: the name with its version and build, the policy cards with the open-source notices, and the
// copy of the plain-text legal notice. Its size is fixed; long cards scroll.
Item {
    id: about

    // The facts of this build (app/about): version pill, authorship statement, notices, the legal notice's copy.
    required property var facts
    // Once the notice was copied the button says so until the sheet closes.
    property bool copiedNotice: false
    // Whether the setup tour can be run from here.
    property bool tourAvailable: false

    signal closeRequested()
    signal tourRequested()

    implicitWidth: 680
    implicitHeight: 610
    width: 680
    height: 610

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ConcealingMaterial {
            objectName: "aboutHeader"
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 40
            RowLayout {
                id: header
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14
                BrandMark { size: 48 }
                Row {
                    spacing: 8
                    PageText {
                        text: "Tolvane Studio"
                        font.pixelSize: 20
                        font.bold: true
                        font.letterSpacing: -0.24
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    GlassPillBadge {
                        objectName: "versionPill"
                        text: about.facts.versionPill
                        tint: TolvaneTheme.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Item { Layout.fillWidth: true }
                SecondaryGlassButton {
                    objectName: "closeAbout"
                    text: "Close"
                    onClicked: about.closeRequested()
                }
            }
        }
        // Dividers at a quarter of full strength (the card rule is drawn at 0.35 of it).
        CardDivider { opacity: 0.25 / 0.35 }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            StudioCanvasBackground { anchors.fill: parent }
            StudioScrollView {
                objectName: "aboutBody"
                anchors.fill: parent
                Item {
                    width: about.width
                    implicitHeight: cards.implicitHeight + 40
                    height: implicitHeight
                    ColumnLayout {
                        id: cards
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 16
                        LegalCard {
                            objectName: "authorshipCard"
                            Layout.fillWidth: true
                            symbol: "checkmark.seal.fill"
                            tint: TolvaneTheme.green
                            title: "Clean-Room Architecture Statement"
                            body: about.facts.authorshipStatement
                        }
                        LegalCard {
                            Layout.fillWidth: true
                            symbol: "shippingbox.fill"
                            tint: TolvaneTheme.blue
                            title: "Zero-Bundle Engine Policy"
                            body: UserText.platformWording("Tolvane does not bundle, ship, or license Windows, Wine, CrossOver, Apple's Game Porting Toolkit (D3DMetal), Steam, SteamOS, Sunshine, Moonlight, or any game files. Tolvane detects and orchestrates engines that you install and license independently on your Mac.")
                        }
                        PageCard {
                            objectName: "attributionsCard"
                            Layout.fillWidth: true
                            padding: 16
                            Row {
                                spacing: 8
                                SymbolIcon {
                                    symbol: "doc.text.fill"
                                    size: TolvaneTheme.textSize.headline
                                    color: TolvaneTheme.purple
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                PageText {
                                    text: "Open-Source Notices & Attributions"
                                    textStyle: "headline"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            Repeater {
                                model: about.facts.attributions
                                ColumnLayout {
                                    id: notice
                                    required property var modelData
                                    required property int index
                                    Layout.fillWidth: true
                                    spacing: 10
                                    CardDivider { visible: notice.index > 0; opacity: 0.25 / 0.35 }
                                    AttributionRow {
                                        objectName: "attributionRow"
                                        Layout.fillWidth: true
                                        name: notice.modelData.name
                                        licence: notice.modelData.licence
                                        detail: notice.modelData.detail
                                    }
                                }
                            }
                        }
                        LegalCard {
                            Layout.fillWidth: true
                            symbol: "building.2.fill"
                            tint: TolvaneTheme.secondary
                            title: "Independent Software & Trademark Disclaimers"
                            body: "Tolvane Studio is an independent product, not affiliated with, endorsed by or sponsored by Apple (Mac, macOS, Apple Silicon, Metal, MetalFX, Rosetta, iPhone, iPad), Microsoft (Windows, DirectX), Valve (Steam, SteamOS, Proton), CodeWeavers (CrossOver) or Rockstar Games / Take-Two Interactive. All trademarks belong to their respective owners."
                        }
                        LegalCard {
                            Layout.fillWidth: true
                            symbol: "lock.shield.fill"
                            tint: TolvaneTheme.teal
                            title: "Privacy First — Zero Telemetry, Zero Accounts"
                            body: "Tolvane creates no account and sends no analytics or crash data. Only the optional, cached lookups of public Steam store categories and your opt-in local Wi-Fi or Tailscale companion bridge ever use the network."
                        }
                    }
                }
            }
        }
        CardDivider { opacity: 0.25 / 0.35 }
        ConcealingMaterial {
            objectName: "aboutFooter"
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 26
            RowLayout {
                id: footer
                x: 20
                y: 13
                width: parent.width - 40
                spacing: 10
                SecondaryGlassButton {
                    objectName: "copyLegalNotice"
                    text: about.copiedNotice ? "Copied Legal Notice" : "Copy Legal Notice"
                    contentItem: SymbolLabel {
                        symbol: about.copiedNotice ? "checkmark" : "doc.on.doc"
                        text: about.copiedNotice ? "Copied Legal Notice" : "Copy Legal Notice"
                        textSize: TolvaneTheme.textSize.callout
                    }
                    onClicked: {
                        about.facts.copyLegalNotice()
                        about.copiedNotice = true
                    }
                }
                Item { Layout.fillWidth: true }
                ProminentGlassButton {
                    objectName: "runTour"
                    visible: about.tourAvailable
                    text: "Run First-Install Tour"
                    contentItem: SymbolLabel {
                        symbol: "sparkles"
                        text: "Run First-Install Tour"
                        textSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.white
                    }
                    // The sheet is dismissed first, then the tour asked for; the sheet going may take this page with
                    // it, so the request is taken before.
                    onClicked: {
                        const openTour = about.tourRequested
                        about.closeRequested()
                        openTour()
                    }
                }
            }
        }
    }
}
