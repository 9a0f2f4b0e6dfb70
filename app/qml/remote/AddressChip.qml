import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvane.Design

// One address to copy: its symbol, label and address ("Unavailable" when there is none, and then it cannot be
// pressed), with a copy mark that turns into a green check while `copied`.
T.AbstractButton {
    id: chip

    property string label
    property string symbol
    property string address
    property bool copied: false
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property bool hasAddress: address.length > 0
    readonly property CopyConfirmation confirmation: CopyConfirmation {
        copied: chip.copied
        reduceMotion: chip.reduceMotion
    }

    signal copyRequested(string address)

    enabled: hasAddress
    opacity: TolvaneTheme.enabledOpacity(enabled)
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: label + ": " + (hasAddress ? address : "Unavailable")
    onClicked: if (hasAddress) chip.copyRequested(address)

    background: GlassShape {
        radius: 12
        fillStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.04))]
        strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08))]
        strokeWidth: 1
    }
    contentItem: RowLayout {
        spacing: 8
        SymbolIcon {
            symbol: chip.symbol
            size: TolvaneTheme.textSize.callout
            color: chip.hasAddress ? TolvaneTheme.accent : TolvaneTheme.secondary
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: chip.label
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
            }
            Text {
                objectName: "addressText"
                Layout.fillWidth: true
                text: chip.hasAddress ? chip.address : "Unavailable"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: TolvaneTheme.textSize.caption
                font.weight: Font.DemiBold
                color: chip.hasAddress ? TolvaneTheme.primary : TolvaneTheme.secondary
            }
        }
        // The copy symbol fades into the green check and back.
        Item {
            objectName: "copyMark"
            readonly property color color: chip.copied ? TolvaneTheme.green : TolvaneTheme.secondary
            visible: chip.hasAddress
            implicitWidth: Math.max(copySymbol.implicitWidth, checkSymbol.implicitWidth)
            implicitHeight: Math.max(copySymbol.implicitHeight, checkSymbol.implicitHeight)
            SymbolIcon {
                id: copySymbol
                anchors.centerIn: parent
                opacity: 1 - chip.confirmation.amount
                symbol: "doc.on.doc"
                size: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
            SymbolIcon {
                id: checkSymbol
                objectName: "checkSymbol"
                anchors.centerIn: parent
                opacity: chip.confirmation.amount
                symbol: "checkmark"
                size: TolvaneTheme.textSize.caption
                color: TolvaneTheme.green
            }
        }
    }

    FocusRing {
        shown: chip.visualFocus
        controlRadius: 12
    }
}
