import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The sandboxed self-test: its badge, the run button and, once it has lines, the run's lines coloured by verdict.
PageCard {
    id: card

    required property var model
    readonly property color badgeTint: TolvaneTheme.tint(card.model.badgeTint)

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        EngineIconBadge {
            objectName: "selfTestIcon"
            symbol: "checkmark.shield.fill"
            tint: card.badgeTint
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Row {
                spacing: 6
                PageText { text: "Built-In Transactional Self-Test"; textStyle: "headline" }
                InfoPointButton {
                    title: "Transactional Sandbox Self-Test"
                    message: "Runs profile generation, XML validation, backup creation, Zentaris built-in core stepping, and rollback verification inside a temporary sandbox folder without touching your real game settings."
                }
            }
            PageText {
                width: parent.width
                text: "Verifies profile writing, backups, and built-in cores in an isolated sandbox."
                textStyle: "caption"
                color: TolvaneTheme.secondary
                elide: Text.ElideRight
            }
        }
        EngineStatusPill {
            objectName: "selfTestPill"
            label: card.model.badgeLabel
            symbol: card.model.badgeSymbol
            tint: card.badgeTint
        }
        ProminentGlassButton {
            objectName: "runSelfTest"
            text: "Run Self-Test"
            enabled: !card.model.diagnostics.isRunningSelfTest
            contentItem: BusySymbolLabel {
                busy: card.model.diagnostics.isRunningSelfTest
                symbol: "play.fill"
                text: "Run Self-Test"
            }
            onClicked: card.model.runSelfTest()
        }
    }
    PlainLineList {
        objectName: "selfTestLines"
        visible: card.model.selfTestRows.length > 0
        Layout.fillWidth: true
        lines: card.model.selfTestRows
    }
}
