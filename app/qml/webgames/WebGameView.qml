import QtQuick
import QtWebEngine
// The application registers the view's host with the engine when the program starts, so the linter does not know
// the types.
// qmllint disable import type unqualified property
import Tolvane.WebEngineHost

// The browser stage's web view. Its host decides what the page may do and keeps the browser controller in step
// with it; this view only forwards what the page asks and reports, and shows the page's file chooser and script
// dialogs.
WebEngineView {
    id: view

    required property WebGameBrowserController browser
    readonly property WebViewHost host: WebViewHost {
        view: view
        browser: view.browser
    }
    // The dialog the page is waiting on, for the stage and the tests.
    readonly property alias pageDialog: pageDialog
    readonly property alias fileChooser: fileChooser

    profile: view.browser.profile
    backgroundColor: "transparent"
    settings.fullScreenSupportEnabled: true
    settings.playbackRequiresUserGesture: false
    // A page's own script opens no window: its window.open without a click answers null.
    settings.javascriptCanOpenWindows: false

    Component.onCompleted: {
        const hook = WebEngine.script()
        hook.name = "tolvane-audio-hook"
        hook.sourceCode = view.host.audioHookScript
        hook.injectionPoint = WebEngineScript.DocumentCreation
        hook.worldId = WebEngineScript.MainWorld
        hook.runsOnSubFrames = true
        view.userScripts.insert(hook)
    }

    onNavigationRequested: request => {
        if (!view.host.allowsNavigation(request.url))
            request.reject()
    }
    onNewWindowRequested: request => view.host.openNewWindow(request.requestedUrl, request.userInitiated)
    onLoadingChanged: info => view.host.loadingChanged(info.status === WebEngineView.LoadSucceededStatus,
                                                       info.status === WebEngineView.LoadFailedStatus)
    onLoadProgressChanged: view.host.syncState()
    onTitleChanged: view.host.syncState()
    onUrlChanged: view.host.syncState()
    onCanGoBackChanged: view.host.syncState()
    onCanGoForwardChanged: view.host.syncState()
    onRenderProcessTerminated: view.host.rendererTerminated()
    onJavaScriptConsoleMessage: (level, text, line, source) => view.host.pageConsoleMessage(level, text, line, source)
    onFullScreenRequested: request => request.accept()
    // Camera, microphone, location, screen capture and notifications are refused. Pointer lock never gets here:
    // this engine's QML view refuses it itself, so a page cannot lock the pointer.
    onFeaturePermissionRequested: (origin, feature) => view.grantFeaturePermission(origin, feature, false)
    onFileDialogRequested: request => {
        request.accepted = true
        fileChooser.ask(request)
    }
    onJavaScriptDialogRequested: request => {
        request.accepted = true
        pageDialog.ask(request, view.host.dialogTitle(request.securityOrigin))
    }

    Connections {
        target: view.host
        function onScriptRequested(ticket, script) {
            if (ticket < 0)
                view.runJavaScript(script)
            else
                view.runJavaScript(script, result => view.host.scriptFinished(ticket, result))
        }
    }
    Connections {
        target: view.profile
        function onDownloadRequested(download) { download.cancel() }
    }

    PageFileChooser {
        id: fileChooser
    }
    PageScriptDialog {
        id: pageDialog
        anchors.centerIn: parent
    }
}
