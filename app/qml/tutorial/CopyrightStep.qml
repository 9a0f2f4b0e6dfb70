import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 7: the read-only closing notice: who makes the program, what it does not ship, the open-source libraries it
// is built on, its privacy promise and whose trademarks it names.
ColumnLayout {
    id: step

    required property var tour

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        symbol: "checkmark.seal"
        title: "Copyright, Privacy & Open-Source Notice"
        subtitle: "Transparency from the first click to the legal fine print."
    }
    HeroGlassSurface {
        objectName: "noticeCard"
        Layout.fillWidth: true
        radius: 18
        implicitHeight: notices.implicitHeight + 36
        ColumnLayout {
            id: notices
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                BrandMark { size: 42 }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    PageText { text: "Tolvane Studio · The Tolvane Studio authors"; textStyle: "headline" }
                    PageText {
                        width: parent.width
                        text: "© The Tolvane Studio authors. All rights reserved."
                        textStyle: "caption"
                        color: TolvaneTheme.secondary
                        wrapMode: Text.WordWrap
                    }
                }
                GlassPillBadge { text: "Written from scratch"; symbol: "hammer.fill"; tint: TolvaneTheme.orange }
            }
            CardDivider { opacity: 0.25 / 0.35 }
            NoticeRow {
                objectName: "noticeRow0"
                Layout.fillWidth: true
                symbol: "checkmark.shield.fill"
                tint: TolvaneTheme.green
                title: "Zero Bundled Third-Party Runtimes"
                detail: UserText.platformWording("Tolvane does not bundle Windows, Wine, CrossOver, D3DMetal, Steam, or game files. It drives the tools you own on your Mac.")
            }
            NoticeRow {
                objectName: "noticeRow1"
                Layout.fillWidth: true
                symbol: "doc.text.fill"
                tint: TolvaneTheme.purple
                title: "Open-Source Attributions"
                detail: step.tour.attributionDetail
            }
            NoticeRow {
                objectName: "noticeRow2"
                Layout.fillWidth: true
                symbol: "lock.fill"
                tint: TolvaneTheme.teal
                title: "Privacy Guarantee"
                detail: "No accounts, no analytics, no tracking SDKs. All benchmarks, logs, and pairing codes remain strictly on your local devices."
            }
            NoticeRow {
                objectName: "noticeRow3"
                Layout.fillWidth: true
                symbol: "building.2.fill"
                tint: TolvaneTheme.secondary
                title: "Trademarks"
                detail: "Apple, macOS, Metal, Windows, DirectX, Steam, CrossOver, and Rockstar Games are trademarks of their respective owners. Tolvane is independent software."
            }
        }
    }
}
