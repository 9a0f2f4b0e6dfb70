#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

#include "core/web/ContentBlockMatcher.h"

// The browser's content blocking: the rules of ContentRules compiled into a matcher, and the test for
// advertising pop-ups used by the navigation and new-window rules.
namespace tolvane::app::webgames::WebGameAdBlocker {

using Matcher = std::shared_ptr<const web::ContentBlockMatcher>;

// Compiles the rules once on the global thread pool and hands the matcher (none when the rules do not compile,
// which leaves browsing without content rules) to `completion` on `context`'s thread. Nothing is delivered once
// `context` is gone.
void compileMatcher(QObject* context, std::function<void(Matcher)> completion);

// Whether the address's host (any letter case) contains one of the words of advertising and pop-up networks'
// host names. False for no address or one without a host.
bool isLikelyAdPopup(const QUrl& url);

}  // namespace tolvane::app::webgames::WebGameAdBlocker
