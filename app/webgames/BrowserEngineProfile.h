#pragma once

#include <QObject>
#include <QString>

#include "app/webgames/RequestBlocking.h"

namespace tolvane::app::webgames {

// The browser's one profile in the web engine, as the application drives it. The engine is a large library that a
// start showing no web page has no use for: it stays out of the program and comes with the library that makes this
// profile, loaded when the first page is about to show (browserEngineProfile() in BrowserEngineLibrary.h).
class BrowserEngineProfile {
public:
    virtual ~BrowserEngineProfile() = default;

    // The engine's profile object (a QQuickWebEngineProfile), which the stage's view takes.
    virtual QObject* object() const = 0;
    // An empty agent is the engine's own.
    virtual void setHttpUserAgent(const QString& agent) = 0;
    // Forgets the HTTP cache and the cookies; the sites' own storage (their saves) stays.
    virtual void clearHttpCacheAndCookies() = 0;
    // The page script named `name`, run in the application's world of every page and frame as it is created, is
    // replaced by one of `source`; an empty source leaves none.
    virtual void replaceDocumentScript(const QString& name, const QString& source) = 0;
};

// What the engine's library gives under kBrowserEngineProfileMaker: a profile kept in `folder` (its storage, its
// cache below it, cookies kept across runs), whose requests all pass `blocking`, with `parent` as its engine
// object's owner. `blocking` outlives the profile.
using BrowserEngineProfileMaker = BrowserEngineProfile* (*)(QObject* parent, const QString& folder,
                                                            const RequestBlocking& blocking);
inline constexpr const char* kBrowserEngineProfileMaker = "tolvane_make_browser_engine_profile";

}  // namespace tolvane::app::webgames
