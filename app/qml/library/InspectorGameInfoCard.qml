import QtQuick
import QtQuick.Layouts
import Tolvane.Design

// The inspector's card of game facts: the Metacritic score, the Steam review, the play-mode and feature pills,
// achievement completion and a short list of facts. It has no controls.
ColumnCard {
    id: card

    // {metacritic, review, playModePills, featurePills, completion, facts} of the inspector's model.
    required property var facts

    objectName: "gameInfoCard"
    spacing: 10

    RowLayout {
        width: parent.width
        spacing: 8
        SymbolLabel {
            symbol: "info.circle.fill"
            text: "Game Info & Modes"
            color: TolvaneTheme.secondary
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: "metacriticBadge"
            visible: !!card.facts.metacritic
            implicitWidth: metacriticRow.implicitWidth + 12
            implicitHeight: metacriticRow.implicitHeight + 4
            radius: 6
            color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
            Row {
                id: metacriticRow
                x: 6
                y: 2
                spacing: 3
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "MC"
                    color: TolvaneTheme.secondary
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 9
                    font.weight: Font.Black
                }
                Text {
                    objectName: "metacriticScore"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.facts.metacritic ? card.facts.metacritic.score : ""
                    color: TolvaneTheme[card.facts.metacritic ? card.facts.metacritic.tint : "secondary"]
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
    }
    Rectangle {
        objectName: "reviewRow"
        visible: !!card.facts.review
        readonly property color tint: TolvaneTheme[card.facts.review ? card.facts.review.tint : "secondary"]
        width: reviewLabel.implicitWidth + 18
        height: reviewLabel.implicitHeight + 10
        radius: 8
        color: TolvaneTheme.withAlpha(tint, 0.11)
        SymbolLabel {
            id: reviewLabel
            x: 9
            y: 5
            spacing: 6
            symbol: card.facts.review ? card.facts.review.symbol : ""
            text: card.facts.review ? card.facts.review.label : ""
            color: parent.tint
        }
    }
    PillFlow {
        objectName: "playModePills"
        visible: (card.facts.playModePills || []).length > 0
        width: parent.width
        pills: card.facts.playModePills || []
    }
    PillFlow {
        objectName: "featurePills"
        width: parent.width
        pills: card.facts.featurePills || []
    }
    Divider { width: parent.width }
    Column {
        objectName: "completionBlock"
        visible: !!card.facts.completion
        width: parent.width
        spacing: 6
        RowLayout {
            width: parent.width
            spacing: 6
            SymbolIcon {
                symbol: "trophy.fill"
                size: 10
                color: TolvaneTheme.yellow
            }
            CaptionText {
                text: "Completion"
                textSize: TolvaneTheme.textSize.caption2
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            CaptionText {
                text: card.facts.completion ? card.facts.completion.countText : ""
                textSize: TolvaneTheme.textSize.caption2
                font.weight: Font.Medium
            }
            CaptionText {
                objectName: "completionPercent"
                text: card.facts.completion ? card.facts.completion.percentText : ""
                textSize: TolvaneTheme.textSize.caption2
                font.weight: Font.Bold
                color: TolvaneTheme[card.facts.completion ? card.facts.completion.percentTint : "secondary"]
            }
        }
        GlassProgressBar {
            width: parent.width
            barHeight: 5
            fraction: card.facts.completion ? card.facts.completion.fraction : 0
            tint: TolvaneTheme[card.facts.completion ? card.facts.completion.barTint : "accent"]
        }
        Divider { width: parent.width }
    }
    FactRows {
        width: parent.width
        rows: card.facts.facts || []
        labelWidth: 72
        spacing: 5
    }
}
