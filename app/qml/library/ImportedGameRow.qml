import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// One imported game, installer, package, disc or console game: its cover, title, file type, kind, play-time and
// progress badges and a one-line tag, a tap on which opens its detail sheet; then Eject while its disc is mounted,
// Info & Art (the detail sheet), Sync to Steam for Windows kinds, Reveal (its disc image or target in the file
// manager), Start and Remove.
Item {
    id: row

    required property string id
    required property string title
    required property string targetPath
    required property var workingDirectory
    required property string formattedBadgeExtension
    required property string kindBadge
    required property string fallbackSymbol
    required property string tagLine
    required property string startTitle
    required property string startSymbol
    required property bool discMounted
    required property bool offersSteamSync
    // The progress badge: "completion" (its text a percentage), "verified" or empty for none; its symbol's colour
    // is the design palette's colour of that name.
    required property string progressKind
    required property string progressText
    required property string progressTint
    // Its local play time, empty below one minute.
    required property string playtimeText
    required property string artKey
    // The user's own covers; with it the row's context menu uploads or resets its cover.
    property var artworkStore: null
    property var coverLoader: null

    signal startRequested()
    signal ejectRequested()
    signal removeRequested()
    signal revealRequested()
    signal inspectRequested()
    signal syncRequested()

    objectName: "importedRow." + id
    implicitHeight: layout.implicitHeight + 20

    CardSurface {
        anchors.fill: parent
        radius: 12
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        LocalGameCoverArt {
            artworkStore: row.artworkStore
            coverLoader: row.coverLoader
            Layout.preferredWidth: 76
            Layout.preferredHeight: 44
            targetPath: row.targetPath
            workingDirectory: typeof row.workingDirectory === "string" ? row.workingDirectory : ""
            title: row.title
            fallbackSymbol: row.fallbackSymbol
            cornerRadius: 9
            TapHandler {
                objectName: "coverTap"
                onTapped: row.inspectRequested()
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Row {
                spacing: 6
                Text {
                    objectName: "importedTitle"
                    text: row.title
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.callout
                    font.weight: Font.DemiBold
                    color: TolvaneTheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    objectName: "extensionBadge"
                    text: row.formattedBadgeExtension
                    color: TolvaneTheme.accent
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                    weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    objectName: "kindBadge"
                    text: row.kindBadge
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    objectName: "playtimeBadge"
                    visible: row.playtimeText !== ""
                    symbol: "clock.fill"
                    symbolSize: 8.5
                    text: row.playtimeText
                    color: TolvaneTheme.accent
                    weight: Font.DemiBold
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.accent, 0.12)
                    anchors.verticalCenter: parent.verticalCenter
                }
                TagPill {
                    id: progressBadge
                    readonly property bool completion: row.progressKind === "completion"
                    objectName: "progressBadge"
                    visible: row.progressKind !== ""
                    symbol: completion ? "trophy.fill" : "checkmark.seal.fill"
                    symbolSize: 8.5
                    symbolColor: TolvaneTheme[row.progressTint] ?? TolvaneTheme.secondary
                    text: row.progressText
                    color: completion ? TolvaneTheme.primary : TolvaneTheme.secondary
                    weight: completion ? Font.Bold : Font.DemiBold
                    fill: TolvaneTheme.withAlpha(TolvaneTheme.primary, completion ? 0.07 : 0.06)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                objectName: "tagLine"
                width: parent.width
                text: row.tagLine
                elide: Text.ElideRight
                font.family: TolvaneTheme.fontFamily
                font.pixelSize: TolvaneTheme.textSize.caption
                color: TolvaneTheme.secondary
            }
            TapHandler {
                objectName: "titleTap"
                onTapped: row.inspectRequested()
            }
        }
        SecondaryGlassButton {
            objectName: "ejectButton"
            visible: row.discMounted
            horizontalPadding: 10
            verticalPadding: 5
            contentItem: SymbolLabel {
                symbol: "eject.fill"
                text: "Eject"
                weight: Font.Medium
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Unmount disc image"
            onClicked: row.ejectRequested()
        }
        SecondaryGlassButton {
            objectName: "infoButton"
            horizontalPadding: 10
            verticalPadding: 5
            contentItem: SymbolLabel {
                symbol: "info.circle"
                text: "Info & Art"
                weight: Font.Medium
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Inspect extracted icon, Hero, Box Art, binary info & Steam Sync"
            onClicked: row.inspectRequested()
        }
        SecondaryGlassButton {
            objectName: "syncButton"
            visible: row.offersSteamSync
            horizontalPadding: 10
            verticalPadding: 6
            contentItem: SymbolIcon {
                symbol: "arrow.triangle.2.circlepath.circle"
                size: TolvaneTheme.textSize.caption
                font.weight: Font.Medium
                color: TolvaneTheme.primary
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Sync Icon, Hero, Box Art & Info Notes into Steam Library"
            Accessible.name: "Sync " + row.title + " to Steam"
            onClicked: row.syncRequested()
        }
        SecondaryGlassButton {
            objectName: "revealButton"
            readonly property string helpText: UserText.platformWording("Reveal in Finder")
            readonly property string accessibleLabel: "Reveal " + row.title + " in " + UserText.platformWording("Finder")
            horizontalPadding: 10
            verticalPadding: 6
            contentItem: SymbolIcon {
                symbol: "folder"
                size: TolvaneTheme.textSize.caption
                font.weight: Font.Medium
                color: TolvaneTheme.primary
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: helpText
            Accessible.name: accessibleLabel
            onClicked: row.revealRequested()
        }
        ProminentGlassButton {
            objectName: "startButton"
            horizontalPadding: 12
            verticalPadding: 6
            contentItem: SymbolLabel {
                symbol: row.startSymbol
                text: row.startTitle
                color: TolvaneTheme.white
            }
            onClicked: row.startRequested()
        }
        AbstractButton {
            id: removeButton
            objectName: "removeButton"
            implicitWidth: 24
            implicitHeight: 24
            Accessible.name: "Remove " + row.title + " from library"
            background: Rectangle {
                radius: width / 2
                color: TolvaneTheme.withAlpha(TolvaneTheme.primary, 0.06)
            }
            contentItem: SymbolIcon {
                symbol: "xmark"
                size: TolvaneTheme.textSize.caption2
                color: TolvaneTheme.secondary
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Remove from Library (does not delete your files)"
            onClicked: row.removeRequested()
            FocusRing {
                shown: removeButton.visualFocus
                controlRadius: removeButton.width / 2
            }
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: row.targetPath

    TapHandler {
        objectName: "coverMenuTap"
        enabled: row.artworkStore !== null
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => coverMenu.popup()
    }
    CustomArtworkMenu {
        id: coverMenu
        objectName: "coverMenu"
        artworkStore: row.artworkStore
        artKey: row.artKey
        gameTitle: row.title
        localTargetPath: row.targetPath
        localWorkingDir: typeof row.workingDirectory === "string" ? row.workingDirectory : ""
    }
}
