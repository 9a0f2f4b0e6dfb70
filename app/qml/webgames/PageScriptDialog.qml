import QtQuick
import QtQuick.Controls
import QtWebEngine

// A page's alert, confirm or prompt, titled with the asking site's host: OK answers the page (with the typed text
// for a prompt), Cancel refuses. An alert offers OK only.
Dialog {
    id: dialog

    property var request: null
    property string message
    property bool asksText: false
    property bool offersCancel: false

    function ask(pageRequest, host) {
        dialog.request = pageRequest
        dialog.title = host
        dialog.message = pageRequest.message
        dialog.asksText = pageRequest.type === JavaScriptDialogRequest.DialogTypePrompt
        dialog.offersCancel = pageRequest.type !== JavaScriptDialogRequest.DialogTypeAlert
        answerField.text = pageRequest.defaultText
        dialog.open()
    }

    function settle(accepted) {
        const pageRequest = dialog.request
        dialog.request = null
        if (pageRequest === null)
            return
        if (!accepted)
            pageRequest.dialogReject()
        else if (dialog.asksText)
            pageRequest.dialogAccept(answerField.text)
        else
            pageRequest.dialogAccept()
    }

    objectName: "pageScriptDialog"
    modal: true
    standardButtons: dialog.offersCancel ? Dialog.Ok | Dialog.Cancel : Dialog.Ok
    onAccepted: dialog.settle(true)
    onRejected: dialog.settle(false)

    contentItem: Column {
        spacing: 10
        Text {
            width: 300
            text: dialog.message
            wrapMode: Text.Wrap
        }
        TextField {
            id: answerField
            objectName: "pageScriptDialogAnswer"
            visible: dialog.asksText
            width: 260
            height: 24
        }
    }
}
