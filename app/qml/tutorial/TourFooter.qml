import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Performance

// The tour's footer: "Back" from the second step on, and the current step's one primary control (the measuring
// row while the first measurement has no profile yet).
ConcealingMaterial {
    id: footer

    required property var tour
    readonly property var action: tour.footerAction

    implicitHeight: row.implicitHeight + 26

    RowLayout {
        id: row
        x: 22
        y: 13
        width: footer.width - 44
        spacing: 12

        SecondaryGlassButton {
            objectName: "backButton"
            visible: footer.tour.step >= 1
            text: "Back"
            contentItem: SymbolLabel { symbol: "chevron.left"; text: "Back"; textSize: TolvaneTheme.textSize.body }
            onClicked: footer.tour.go(footer.tour.step - 1)
        }
        Item { Layout.fillWidth: true }
        Row {
            objectName: "measuringRow"
            visible: footer.action.measuring
            spacing: 8
            Spinner {
                running: parent.visible
                implicitWidth: 16
                implicitHeight: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            PageText {
                text: UserText.platformWording("Measuring CPU, memory & Metal GPU…")
                textStyle: "caption"
                color: TolvaneTheme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        ProminentGlassButton {
            objectName: "primaryButton"
            visible: !footer.action.measuring && footer.action.prominent
            text: footer.action.label
            contentItem: SymbolLabel {
                symbol: footer.action.symbol
                text: footer.action.label
                textSize: TolvaneTheme.textSize.body
                color: TolvaneTheme.white
            }
            onClicked: footer.tour.advance()
        }
        SecondaryGlassButton {
            objectName: "secondaryPrimaryButton"
            visible: !footer.action.measuring && !footer.action.prominent
            text: footer.action.label
            contentItem: SymbolLabel {
                symbol: footer.action.symbol
                text: footer.action.label
                textSize: TolvaneTheme.textSize.body
            }
            onClicked: footer.tour.advance()
        }
    }
}
