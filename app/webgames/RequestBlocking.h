#pragma once

#include <QUrl>

#include "core/web/ContentBlockMatcher.h"

namespace tolvane::app::webgames {

// What the browser engine's request hook asks about each request: whether the content rules block it. The hook lives
// in the library that holds the engine, which is loaded only once a page is first shown and reaches the rules
// through this interface alone, so it needs none of the application's code. Asked on whichever thread the engine
// asks from.
class RequestBlocking {
public:
    virtual ~RequestBlocking() = default;

    // `firstPartyUrl` is the page's address, which tells a third-party request apart.
    virtual bool blocks(const QUrl& url, const QUrl& firstPartyUrl, web::WebResourceKind kind) const = 0;
};

}  // namespace tolvane::app::webgames
