import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The log console: the live session log or the launch log's tail, filtered, counted and copied as shown.
PageCard {
    id: card

    required property var model
    readonly property bool launchTab: card.model.selectedTab === "launch"

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        LogSourcePicker {
            objectName: "logSourcePicker"
            values: ["session", "launch"]
            labels: card.model.tabLabels
            current: card.model.selectedTab
            onPicked: value => card.model.selectedTab = value
        }
        LogFilterField {
            Layout.fillWidth: true
            query: card.model.logSearchQuery
            onEdited: query => card.model.logSearchQuery = query
        }
        SecondaryGlassButton {
            objectName: "reloadLaunchLog"
            visible: card.launchTab
            enabled: !card.model.isLoadingLaunchLog
            text: "Reload"
            contentItem: BusySymbolLabel {
                busy: card.model.isLoadingLaunchLog
                symbol: "arrow.triangle.2.circlepath"
                text: "Reload"
                color: TolvaneTheme.primary
            }
            onClicked: card.model.reloadLaunchLogTail()
        }
        SecondaryGlassButton {
            objectName: "copyLog"
            enabled: card.model.filteredLines.length > 0
            text: card.model.didCopyLog ? "Copied" : "Copy Log"
            contentItem: SymbolLabel {
                symbol: card.model.didCopyLog ? "checkmark" : "doc.on.doc"
                text: card.model.didCopyLog ? "Copied" : "Copy Log"
                textSize: TolvaneTheme.textSize.callout
            }
            onClicked: card.model.copyActiveLog()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        PageText {
            objectName: "logSource"
            Layout.fillWidth: true
            text: card.model.sourceText
            textFormat: Text.PlainText
            textStyle: "caption"
            color: TolvaneTheme.secondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        PageText {
            objectName: "lineCount"
            text: card.model.lineCountText
            textStyle: "caption"
            color: TolvaneTheme.secondary
        }
    }
    PlainLineList {
        objectName: "logLines"
        visible: card.model.filteredLines.length > 0
        Layout.fillWidth: true
        lines: card.model.filteredLines
        minimumHeight: 240
        maximumHeight: 380
        lineSpacing: 3
    }
    Rectangle {
        objectName: "emptyLog"
        visible: card.model.filteredLines.length === 0
        Layout.fillWidth: true
        implicitHeight: Math.max(180, emptyColumn.implicitHeight + 20)
        radius: 12
        color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.18)
        Column {
            id: emptyColumn
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 4
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "doc.text.magnifyingglass"
                size: TolvaneTheme.textSize.title2
                color: TolvaneTheme.secondary
            }
            PageText {
                objectName: "emptyLogMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: card.model.emptyLogMessage
                textFormat: Text.PlainText
                textStyle: "callout"
                color: TolvaneTheme.secondary
            }
        }
    }
}
