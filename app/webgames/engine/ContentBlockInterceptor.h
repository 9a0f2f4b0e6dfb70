#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include "app/webgames/RequestBlocking.h"

namespace tolvane::app::webgames {

// Applies the content rules to every request of the browser's profile, and asks sites not to track the user
// ("DNT: 1") on every page it opens.
class ContentBlockInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    // `blocking` outlives the interceptor.
    explicit ContentBlockInterceptor(const RequestBlocking& blocking, QObject* parent = nullptr);

    // The kind of request as the rules' resource types name it: main and sub frames are documents; XHR, fetch,
    // ping, web sockets and anything unnamed are raw.
    static web::WebResourceKind kindOf(QWebEngineUrlRequestInfo::ResourceType type);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const RequestBlocking& blocking_;
};

}  // namespace tolvane::app::webgames
