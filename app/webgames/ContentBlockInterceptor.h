#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <memory>
#include <optional>

#include "core/web/ContentBlockMatcher.h"

namespace tolvane::app::webgames {

// Applies the compiled content rules to every request of the browser's profile while blocking is on, and asks
// sites not to track the user ("DNT: 1") on every page it opens. A request is third-party when its registrable
// domain differs from the page's.
class ContentBlockInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The kind of request as the rules' resource types name it: main and sub frames are documents; XHR, fetch,
    // ping, web sockets and anything unnamed are raw.
    static web::WebResourceKind kindOf(QWebEngineUrlRequestInfo::ResourceType type);

    void setMatcher(std::shared_ptr<const web::ContentBlockMatcher> matcher);
    void setBlocking(bool on);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    // Written on the GUI thread, read wherever the engine asks.
    std::atomic<std::shared_ptr<const web::ContentBlockMatcher>> matcher_;
    std::atomic<bool> blocking_{false};
};

}  // namespace tolvane::app::webgames
