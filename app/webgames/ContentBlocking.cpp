/*
 * Answers whether a request is blocked from an atomically held switch and matcher; with the switch
 * off or no matcher set, everything passes.
 */
#include "app/webgames/ContentBlocking.h"

#include "app/webgames/RegistrableDomain.h"

namespace tolvane::app::webgames {

void ContentBlocking::setMatcher(std::shared_ptr<const web::ContentBlockMatcher> matcher) {
    matcher_.store(std::move(matcher));
}

void ContentBlocking::setBlocking(bool on) { blocking_.store(on); }

bool ContentBlocking::blocks(const QUrl& url, const QUrl& firstPartyUrl, web::WebResourceKind kind) const {
    if (!blocking_.load()) return false;
    // Holding a copy keeps the matcher alive through the call while another thread replaces it.
    const auto matcher = matcher_.load();
    if (!matcher) return false;
    const bool thirdParty = isThirdParty(url.host().toStdString(), firstPartyUrl.host().toStdString());
    return matcher->blocks(url.toEncoded().toStdString(), thirdParty, kind);
}

}  // namespace tolvane::app::webgames
