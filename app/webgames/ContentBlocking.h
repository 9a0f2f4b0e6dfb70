#pragma once

#include <atomic>
#include <memory>

#include "app/webgames/RequestBlocking.h"

namespace tolvane::app::webgames {

// The compiled content rules and whether blocking is on: a request is blocked while on when a rule applies to it.
// A request is third-party when its registrable domain differs from the page's.
class ContentBlocking : public RequestBlocking {
public:
    void setMatcher(std::shared_ptr<const web::ContentBlockMatcher> matcher);
    void setBlocking(bool on);

    bool blocks(const QUrl& url, const QUrl& firstPartyUrl, web::WebResourceKind kind) const override;

private:
    // Written on the GUI thread, read wherever the engine asks.
    std::atomic<std::shared_ptr<const web::ContentBlockMatcher>> matcher_;
    std::atomic<bool> blocking_{false};
};

}  // namespace tolvane::app::webgames
