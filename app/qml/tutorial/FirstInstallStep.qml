import QtQuick
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// Step 0: the greeting, the road from a fresh machine to a playable library with live verdicts, the four
// readiness checks, and the two actions that move a fresh installation forward.
ColumnLayout {
    id: step

    required property var tour

    spacing: 18

    Column {
        Layout.fillWidth: true
        spacing: 8
        GlassPillBadge { text: "First Installation Guide"; symbol: "sparkles"; tint: TolvaneTheme.accent }
        PageText {
            text: "Welcome to Tolvane Studio"
            font.pixelSize: 30
            font.bold: true
            font.letterSpacing: -0.66
        }
        PageText {
            width: parent.width
            text: UserText.platformWording("From opening the DMG to playing tuned Windows games at 60 FPS on Apple Silicon — in eight clear steps, with zero mystery files and zero bundled GPL binaries.")
            textStyle: "callout"
            color: TolvaneTheme.secondary
            wrapMode: Text.WordWrap
        }
    }
    HeroGlassSurface {
        objectName: "flowRoad"
        Layout.fillWidth: true
        radius: 16
        implicitHeight: road.implicitHeight + 24
        RowLayout {
            id: road
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Repeater {
                model: step.tour.flowTiles
                RowLayout {
                    id: stage
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 8
                    FlowTile {
                        objectName: "flowTile" + stage.index
                        Layout.fillWidth: true
                        symbol: stage.modelData.symbol
                        title: stage.modelData.title
                        detail: stage.modelData.detail
                        ok: stage.modelData.ok
                    }
                    SymbolIcon {
                        visible: stage.index < 3
                        symbol: "arrow.right"
                        size: 10
                        font.weight: Font.Bold
                        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.28)
                    }
                }
            }
        }
    }
    PageCard {
        objectName: "readinessCard"
        Layout.fillWidth: true
        padding: 8
        spacing: 0
        Repeater {
            model: step.tour.readinessRows
            ColumnLayout {
                id: check
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                CardDivider {
                    visible: check.index > 0
                    Layout.leftMargin: 44
                    opacity: 0.25 / 0.35
                }
                ReadinessRow {
                    objectName: "readinessRow" + check.index
                    Layout.fillWidth: true
                    symbol: check.modelData.symbol
                    title: check.modelData.title
                    detail: check.modelData.detail
                    ok: check.modelData.ok
                }
            }
        }
    }
    Row {
        spacing: 10
        SecondaryGlassButton {
            objectName: "openSteamNow"
            visible: step.tour.hasAnyEngine
            text: "Open Steam Now"
            contentItem: SymbolLabel { symbol: "arrow.up.forward.app"; text: "Open Steam Now"; textSize: TolvaneTheme.textSize.body }
            onClicked: step.tour.openSteam()
        }
        SecondaryGlassButton {
            objectName: "getCrossOver"
            visible: !step.tour.hasAnyEngine
            text: "Get CrossOver"
            contentItem: SymbolLabel { symbol: "arrow.up.right.square"; text: "Get CrossOver"; textSize: TolvaneTheme.textSize.body }
            onClicked: step.tour.openCrossOverPage()
        }
        SecondaryGlassButton {
            objectName: "rescanLibrary"
            text: "Rescan Library"
            contentItem: SymbolLabel { symbol: "arrow.clockwise"; text: "Rescan Library"; textSize: TolvaneTheme.textSize.body }
            onClicked: step.tour.rescanLibrary()
        }
    }
}
