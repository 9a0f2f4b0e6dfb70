import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design

// The shields: content blocking, pop-up blocking, the browser's identity, what was blocked and hidden on this
// page, and clearing the cache and cookies.
PopoverPanel {
    id: popover

    required property var model
    readonly property var browser: popover.model.browser

    panelWidth: 310

    RowLayout {
        Layout.fillWidth: true
        SymbolLabel {
            symbol: "shield.checkered"
            text: "Privacy & Ad Shield"
            textSize: TolvaneTheme.textSize.headline
        }
        Item { Layout.fillWidth: true }
        CapsuleText {
            objectName: "rulesBadge"
            text: popover.browser.activeRuleCount + " rules"
            textColor: TolvaneTheme.green
            color: TolvaneTheme.withAlpha(TolvaneTheme.green, 0.14)
        }
    }
    Switch {
        objectName: "adBlockerSwitch"
        Layout.fillWidth: true
        text: "Built-in Ad & Tracker Blocker"
        checked: popover.browser.adBlockerEnabled
        onToggled: popover.browser.adBlockerEnabled = checked
    }
    Switch {
        objectName: "popupSwitch"
        Layout.fillWidth: true
        text: "Block Ad Popups & Redirects"
        checked: popover.browser.blockPopups
        onToggled: popover.browser.blockPopups = checked
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.1)
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 5
        Text {
            text: "Browser Engine Identity"
            font.family: TolvaneTheme.fontFamily
            font.pixelSize: TolvaneTheme.textSize.caption
            font.weight: Font.DemiBold
            color: TolvaneTheme.secondary
        }
        RowLayout {
            objectName: "agentProfiles"
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: popover.model.agentProfiles
                delegate: TextButton {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    highlighted: popover.browser.agentProfile === modelData // qmllint disable unqualified
                    onClicked: popover.browser.agentProfile = modelData // qmllint disable unqualified
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 2
            Text {
                objectName: "blockedPopups"
                text: "Blocked popups: " + popover.browser.blockedPopupsCount
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
            }
            Text {
                objectName: "hiddenAds"
                text: "Hidden ad boxes on page: " + popover.browser.hiddenAdElementsCount
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
            }
        }
        Item { Layout.fillWidth: true }
        SecondaryGlassButton {
            objectName: "clearCache"
            text: "Clear Cache"
            onClicked: popover.browser.clearBrowserCaches()
        }
    }
}
