pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane.Design
import Tolvane.Artwork

// The detail sheet of one imported game: its banner (the user's own picture, else the kit's hero, else the game's
// cover) with the icon, logo or title, tag line and upload bar; then the action row, the play-mode pills, the
// completion and saves vault card and the extracted information beside the box art. Everything it shows comes from the detail model, which follows the
// store, so a rebuilt kit or a Steam sync shows while the sheet is open. Play closes the sheet; the other actions
// leave it open and report through the store's own status line and banner.
Item {
    id: sheet

    required property var detail
    // Runs the sheet's actions, the store's operations.
    required property var actions
    readonly property var facts: detail.facts
    readonly property var artworkStore: actions.customArtwork
    readonly property string artKey: facts.artKey || ""
    readonly property bool hasCustomImage: !!sheet.artworkStore && sheet.artKey !== ""
                                           && sheet.artworkStore.hasCustomImageFor(sheet.artKey, sheet.artworkStore.revision)
    readonly property string heroPath: facts.heroPath || ""
    readonly property string iconPath: facts.iconPath || ""
    readonly property string logoPath: facts.logoPath || ""

    signal closeRequested()

    // The kit's picture file, read anew after every change of the game.
    function kitPicture(path) {
        return path === "" ? "" : "image://tolvaneart/file?path=" + encodeURIComponent(path) + "&revision=" + (facts.revision || 0)
    }
    function hasAction(name) { return (facts.actions || []).some(entry => entry.action === name) }
    function actionTitle(name) {
        const entry = (facts.actions || []).find(candidate => candidate.action === name)
        return entry ? entry.title : ""
    }

    objectName: "localDetailSheet"
    width: 720
    height: 560

    StudioCanvasBackground { anchors.fill: parent }
    // Clicks on the sheet stay on it.
    MouseArea { anchors.fill: parent }

    Item {
        id: banner
        objectName: "localBanner"
        width: parent.width
        height: 196
        clip: true

        ArtPicture {
            objectName: "bannerCustom"
            anchors.fill: parent
            visible: sheet.hasCustomImage
            crop: true
            source: sheet.hasCustomImage ? "image://tolvaneart/custom?key=" + encodeURIComponent(sheet.artKey)
                                           + "&revision=" + sheet.artworkStore.revision : ""
        }
        ArtPicture {
            objectName: "bannerHero"
            anchors.fill: parent
            visible: !sheet.hasCustomImage && sheet.heroPath !== ""
            crop: true
            source: visible ? sheet.kitPicture(sheet.heroPath) : ""
        }
        LocalGameCoverArt {
            objectName: "bannerCover"
            anchors.fill: parent
            visible: !sheet.hasCustomImage && sheet.heroPath === ""
            targetPath: sheet.facts.targetPath || ""
            workingDirectory: sheet.facts.workingDirectory || ""
            title: sheet.facts.title || ""
            fallbackSymbol: sheet.facts.fallbackSymbol || "gamecontroller.fill"
            cornerRadius: 0
            artworkStore: sheet.artworkStore
            coverLoader: sheet.actions.localCovers
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: TolvaneTheme.clear }
                GradientStop { position: 1; color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.78) }
            }
        }
        // Dropping a picture on the banner makes it the game's own.
        ArtworkDropArea {
            objectName: "bannerDrop"
            anchors.fill: parent
            artworkStore: sheet.artworkStore
            artKey: sheet.artKey
            localTargetPath: sheet.facts.targetPath || ""
            localWorkingDir: sheet.facts.workingDirectory || ""
        }
        CoverMenuArea {
            objectName: "bannerMenu"
            anchors.fill: parent
            artworkStore: sheet.artworkStore
            artKey: sheet.artKey
            gameTitle: sheet.facts.title || ""
            localTargetPath: sheet.facts.targetPath || ""
            localWorkingDir: sheet.facts.workingDirectory || ""
        }

        Rectangle {
            objectName: "closeButton"
            x: parent.width - 18 - width
            y: 18
            width: 28
            height: 28
            radius: 14
            color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.55)
            readonly property string helpText: "Close Game Details"
            Accessible.role: Accessible.Button
            Accessible.name: helpText
            ToolTip.visible: closeHover.hovered
            ToolTip.delay: 600
            ToolTip.text: helpText
            HoverHandler { id: closeHover }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "xmark"
                size: TolvaneTheme.textSize.caption
                font.weight: Font.Bold
                color: TolvaneTheme.white
            }
            MouseArea {
                anchors.fill: parent
                onClicked: sheet.closeRequested()
            }
        }

        RowLayout {
            x: 18
            width: parent.width - 36
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            spacing: 14

            Item {
                objectName: "bannerIcon"
                visible: sheet.iconPath !== ""
                Layout.preferredWidth: 68
                Layout.preferredHeight: 68
                Layout.alignment: Qt.AlignBottom
                SoftShadow {
                    shapeWidth: 68
                    shapeHeight: 68
                    cornerRadius: 15
                    color: TolvaneTheme.withAlpha(TolvaneTheme.black, 0.45)
                    blurRadius: 10
                    offsetY: 4
                }
                ArtPicture {
                    anchors.fill: parent
                    radius: 15
                    crop: false
                    source: parent.visible ? sheet.kitPicture(sheet.iconPath) : ""
                }
            }
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                spacing: 4
                ArtPicture {
                    id: logo
                    objectName: "bannerLogo"
                    readonly property real aspect: pictureSize.height > 0 ? pictureSize.width / pictureSize.height : 260 / 54
                    visible: sheet.logoPath !== ""
                    width: Math.min(260, 54 * aspect)
                    height: Math.min(54, 260 / aspect)
                    crop: false
                    source: visible ? sheet.kitPicture(sheet.logoPath) : ""
                }
                Text {
                    objectName: "bannerTitle"
                    visible: sheet.logoPath === ""
                    width: parent.width
                    text: sheet.facts.title || ""
                    color: TolvaneTheme.white
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.title2
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "bannerTagLine"
                    visible: text !== ""
                    width: parent.width
                    text: sheet.facts.tagLine || ""
                    color: TolvaneTheme.withAlpha(TolvaneTheme.white, 0.85)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: TolvaneTheme.fontFamily
                    font.pixelSize: TolvaneTheme.textSize.caption
                    font.weight: Font.Medium
                }
            }
            ArtworkUploadOverlayBar {
                objectName: "bannerUploadBar"
                Layout.leftMargin: 8
                Layout.alignment: Qt.AlignBottom
                artworkStore: sheet.artworkStore
                artKey: sheet.artKey
                gameTitle: sheet.facts.title || ""
                localTargetPath: sheet.facts.targetPath || ""
                localWorkingDir: sheet.facts.workingDirectory || ""
            }
        }
    }

    StudioScrollView {
        id: content
        y: banner.height
        width: parent.width
        height: parent.height - banner.height

        Column {
            x: 18
            y: 18
            width: content.width - 36
            height: implicitHeight + 18
            spacing: 16

            RowLayout {
                objectName: "localActions"
                width: parent.width
                spacing: 8
                ProminentGlassButton {
                    objectName: "localPlay"
                    contentItem: SymbolLabel {
                        symbol: "play.fill"
                        text: sheet.actionTitle("play")
                        textSize: TolvaneTheme.textSize.callout
                        color: TolvaneTheme.white
                    }
                    onClicked: {
                        sheet.actions.launchImportedGameWithID(sheet.facts.id)
                        sheet.closeRequested()
                    }
                }
                SecondaryGlassButton {
                    objectName: "localSyncToSteam"
                    visible: sheet.hasAction("syncToSteam")
                    contentItem: SymbolLabel {
                        symbol: "arrow.triangle.2.circlepath.circle"
                        text: "Sync to Steam"
                    }
                    onClicked: sheet.actions.syncLocalGameToSteam(sheet.facts.id)
                }
                SecondaryGlassButton {
                    objectName: "localRebuild"
                    contentItem: SymbolLabel {
                        symbol: "sparkles"
                        text: "Rebuild Art & Info"
                        weight: Font.Medium
                    }
                    onClicked: sheet.actions.rebuildLocalGameBundle(sheet.facts.id)
                }
                SecondaryGlassButton {
                    objectName: "localAssetsFolder"
                    visible: sheet.hasAction("assetsFolder")
                    contentItem: SymbolLabel {
                        symbol: "folder"
                        text: "Assets Folder"
                        weight: Font.Medium
                    }
                    onClicked: sheet.detail.openAssetsFolder()
                }
                Item { Layout.fillWidth: true }
            }

            PillFlow {
                objectName: "localPills"
                width: parent.width
                spacing: 6
                lineSpacing: 6
                pills: sheet.facts.pills || []
            }

            LocalGameProgressCard {
                visible: !!sheet.facts.progress
                width: parent.width
                progress: sheet.facts.progress || ({})
                onBackupRequested: sheet.actions.backupAllSavesToVaultNow()
                onOpenVaultRequested: sheet.detail.openSaveVault()
            }

            ExtractedInfoCard {
                width: parent.width
                hasMetadata: sheet.facts.hasMetadata === true
                rows: sheet.facts.infoRows || []
                posterSource: sheet.kitPicture(sheet.facts.posterPath || "")
            }
        }
    }
}
