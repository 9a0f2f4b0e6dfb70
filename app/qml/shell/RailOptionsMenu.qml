import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane.Design

// The rail's "more" control and its menu: gamer profile, quick game controls, setup tour, about and legal,
// and the two full-screen toggles. Items whose controller or sheet is not available are left out, and so is a
// divider with nothing to divide.
T.AbstractButton {
    id: control

    property bool highlighted: false
    property string appVersion
    property bool isTolvaneFullScreen: false
    property bool isGameCinemaActive: false
    property bool quickControlsAvailable: false
    property bool gameFullScreenAvailable: false
    property bool gamerProfileAvailable: false
    property bool tourAvailable: false
    property bool legalAvailable: false
    readonly property bool firstGroupShown: gamerProfileAvailable || quickControlsAvailable
    readonly property bool sheetGroupShown: tourAvailable || legalAvailable
    readonly property alias menu: optionsMenu

    signal hoverEntered()
    signal hoverExited()
    signal gamerProfileRequested()
    signal quickControlsRequested()
    signal tourRequested()
    signal legalRequested()
    signal windowFullScreenToggled()
    signal gameFullScreenToggled()

    objectName: "utility.more"
    implicitWidth: 34
    implicitHeight: 34
    hoverEnabled: true

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "More Options"
    ToolTip.visible: hovered && !optionsMenu.visible
    ToolTip.text: "Setup Tour, Legal & Window Options"
    ToolTip.delay: 600

    onHoveredChanged: hovered ? hoverEntered() : hoverExited()
    onClicked: optionsMenu.popup(control, control.width + 6, 0)

    background: GlassShape {
        radius: 10
        fillStops: [TolvaneTheme.stop(0, control.highlighted ? TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.08)
                                                             : TolvaneTheme.clear)]
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "ellipsis"
            size: 14
            font.weight: Font.DemiBold
            color: TolvaneTheme.secondary
        }
    }

    Menu {
        id: optionsMenu
        objectName: "optionsMenu"

        background: GlassShape {
            implicitWidth: 270
            radius: 8
            fillStops: [TolvaneTheme.stop(0, TolvaneTheme.windowBackground)]
            strokeStops: [TolvaneTheme.stop(0, TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.12))]
            strokeWidth: 1
        }

        RailMenuItem {
            objectName: "menu.gamerProfile"
            text: "Gamer Profile, Level & Saves Vault"
            symbol: "trophy.fill"
            enabled: control.gamerProfileAvailable
            visible: control.gamerProfileAvailable
            height: visible ? implicitHeight : 0
            onTriggered: control.gamerProfileRequested()
        }
        RailMenuItem {
            objectName: "menu.quickControls"
            text: "Quick Game Controls (Ctrl+Alt+S)"
            symbol: "macwindow.on.rectangle"
            enabled: control.quickControlsAvailable
            visible: control.quickControlsAvailable
            height: visible ? implicitHeight : 0
            onTriggered: control.quickControlsRequested()
        }
        MenuSeparator {
            objectName: "menu.separator.sheets"
            visible: control.firstGroupShown && control.sheetGroupShown
            height: visible ? implicitHeight : 0
        }
        RailMenuItem {
            objectName: "menu.tour"
            text: "Setup Tour"
            symbol: "sparkles"
            enabled: control.tourAvailable
            visible: control.tourAvailable
            height: visible ? implicitHeight : 0
            onTriggered: control.tourRequested()
        }
        RailMenuItem {
            objectName: "menu.legal"
            text: "About & Legal (v" + control.appVersion + ")"
            symbol: "checkmark.seal"
            enabled: control.legalAvailable
            visible: control.legalAvailable
            height: visible ? implicitHeight : 0
            onTriggered: control.legalRequested()
        }
        MenuSeparator {
            objectName: "menu.separator.window"
            visible: control.firstGroupShown || control.sheetGroupShown
            height: visible ? implicitHeight : 0
        }
        RailMenuItem {
            objectName: "menu.windowFullScreen"
            text: control.isTolvaneFullScreen ? "Exit Tolvane Full Screen" : "Full Screen Tolvane Window"
            symbol: control.isTolvaneFullScreen ? "arrow.down.right.and.arrow.up.left"
                                                : "arrow.up.left.and.arrow.down.right"
            onTriggered: control.windowFullScreenToggled()
        }
        RailMenuItem {
            objectName: "menu.gameFullScreen"
            text: control.isGameCinemaActive ? "Exit Game Cinema Full Screen" : "Full Screen Active Game"
            symbol: "macwindow.on.rectangle"
            enabled: control.gameFullScreenAvailable
            visible: control.gameFullScreenAvailable
            height: visible ? implicitHeight : 0
            onTriggered: control.gameFullScreenToggled()
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 10
    }
}
