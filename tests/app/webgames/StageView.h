#pragma once

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebViewHost.h"

namespace tolvane::app::webgames::testing {

// The browser stage's web view as the web games page makes it (Tolvane.WebGames' WebGameView), in a window of
// its own, over a browser controller.
class StageView {
public:
    explicit StageView(WebGameBrowserController& browser) {
        WebViewHost::registerQmlType();
        engine_.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport QtQuick.Window\nimport Tolvane.WebEngineHost\nimport Tolvane.WebGames\n"
            "Window {\n"
            "    id: root\n"
            "    required property WebGameBrowserController browser\n"
            "    property alias view: view\n"
            "    width: 800; height: 600; visible: true\n"
            "    WebGameView { id: view; anchors.fill: parent; browser: root.browser }\n"
            "}\n",
            QUrl(QStringLiteral("stage.qml")));
        window_.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{QStringLiteral("browser"), QVariant::fromValue(&browser)}})));
        if (!window_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        view_ = window_->property("view").value<QQuickItem*>();
        host_ = view_->property("host").value<WebViewHost*>();
    }

    ~StageView() { window_.reset(); }

    bool ready() const { return host_ != nullptr; }
    QQuickWindow* window() { return window_.get(); }
    QQuickItem* view() { return view_; }
    WebViewHost* host() { return host_; }
    QObject* child(const char* name) { return view_->findChild<QObject*>(QString::fromLatin1(name)); }

    // Waits until the document at `url` has loaded completely and the view is done loading. The view's own
    // properties are not enough: they name a newly asked address before its load has even begun.
    bool waitForPage(const QUrl& url) {
        const QString loaded = QStringLiteral("document.readyState==='complete'?location.href:''");
        return QTest::qWaitFor(
            [&] {
                return !view_->property("loading").toBool() && QUrl(evaluate(loaded).toString()) == url &&
                       !view_->property("loading").toBool();
            },
            30000);
    }

    // The value of a script run in the page's main frame.
    QVariant evaluate(const QString& script) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        host_->runJavaScript(script, [answer](const QVariant& result) { *answer = result; });
        if (!QTest::qWaitFor([&] { return answer->has_value(); }, 30000)) {
            ADD_FAILURE() << "no answer to " << script.toStdString();
            return {};
        }
        return **answer;
    }

private:
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* view_ = nullptr;
    WebViewHost* host_ = nullptr;
};

}  // namespace tolvane::app::webgames::testing
