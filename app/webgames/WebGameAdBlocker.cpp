/*
 * Compiles the content rules away from the calling thread and recognises advertising pop-ups by
 * host name.
 */
#include "app/webgames/WebGameAdBlocker.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include <array>
#include <string_view>

#include "core/web/ContentRules.h"

namespace tolvane::app::webgames::WebGameAdBlocker {

namespace {

Q_LOGGING_CATEGORY(adBlockerLog, "tolvane.webgames.adblock")

// Words of advertising and pop-up networks' host names, tried in this order.
constexpr std::array<std::string_view, 16> kPopupHostWords = {
    "popads",   "popcash", "propellerads", "adsterra", "exoclick",     "clickadu",       "hilltopads",  "adcash",
    "juicyads", "admaven", "popunder",     "richpush", "trafficjunky", "onclickads.net", "doubleclick", "adnxs",
};

}  // namespace

void compileMatcher(QObject* context, std::function<void(Matcher)> completion) {
    // Tracks the context without owning it, as it may be destroyed while the rules compile.
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, completion = std::move(completion)]() mutable {
        auto compiled = web::ContentBlockMatcher::compile(web::contentrules::rulesJSON());
        // A failed compile still reaches the completion, as a null matcher.
        Matcher matcher = compiled ? std::make_shared<const web::ContentBlockMatcher>(std::move(*compiled)) : nullptr;
        if (!matcher) qCWarning(adBlockerLog) << "the content rules did not compile; browsing goes on without them";
        QObject* target = guard.data();
        // With the context gone, the completion is dropped without being called.
        if (target == nullptr) return;
        // Queued to the context's thread, so the completion runs there and not on the pool's
        // worker.
        QMetaObject::invokeMethod(
            target,
            [guard, completion = std::move(completion), matcher = std::move(matcher)] {
                if (guard) completion(matcher);
            },
            Qt::QueuedConnection);
    });
}

bool isLikelyAdPopup(const QUrl& url) {
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    for (const std::string_view word : kPopupHostWords) {
        // Matches anywhere in the host and ignores the path: ads.doubleclick.net is caught by
        // "doubleclick", while example.org/popads is not caught.
        if (host.contains(QLatin1String(word.data(), static_cast<qsizetype>(word.size())))) return true;
    }
    return false;
}

}  // namespace tolvane::app::webgames::WebGameAdBlocker
