#include "app/webgames/engine/WebEngineBrowserProfile.h"

#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineScript>

#include "app/webgames/engine/ContentBlockInterceptor.h"

namespace tolvane::app::webgames {

WebEngineBrowserProfile::WebEngineBrowserProfile(QObject* parent, const QString& folder,
                                                 const RequestBlocking& blocking)
    : profile_(new QQuickWebEngineProfile(parent)) {
    // A profile is made off the record, which would keep the games' saves and the cookies in memory for one run.
    profile_->setStorageName(QStringLiteral("WebData"));
    profile_->setOffTheRecord(false);
    profile_->setPersistentStoragePath(folder);
    profile_->setCachePath(folder + QStringLiteral("/Cache"));
    profile_->setHttpCacheType(QQuickWebEngineProfile::DiskHttpCache);
    profile_->setPersistentCookiesPolicy(QQuickWebEngineProfile::AllowPersistentCookies);
    // The profile's child: it is asked until the profile is gone.
    profile_->setUrlRequestInterceptor(new ContentBlockInterceptor(blocking, profile_));
}

void WebEngineBrowserProfile::setHttpUserAgent(const QString& agent) {
    if (profile_) profile_->setHttpUserAgent(agent);
}

void WebEngineBrowserProfile::clearHttpCacheAndCookies() {
    if (!profile_) return;
    profile_->clearHttpCache();
    profile_->cookieStore()->deleteAllCookies();
}

void WebEngineBrowserProfile::replaceDocumentScript(const QString& name, const QString& source) {
    if (!profile_) return;
    // The engine's profile keeps its page scripts in a collection that is not public API; its methods are known
    // to the meta-object system.
    QObject* scripts = profile_->property("userScripts").value<QObject*>();
    if (scripts == nullptr) return;
    QList<QWebEngineScript> installed;
    QMetaObject::invokeMethod(scripts, "find", Q_RETURN_ARG(QList<QWebEngineScript>, installed), Q_ARG(QString, name));
    for (const QWebEngineScript& script : installed) {
        bool removed = false;
        QMetaObject::invokeMethod(scripts, "remove", Q_RETURN_ARG(bool, removed), Q_ARG(QWebEngineScript, script));
    }
    if (source.isEmpty()) return;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script));
}

}  // namespace tolvane::app::webgames

tolvane::app::webgames::BrowserEngineProfile* tolvane_make_browser_engine_profile(
    QObject* parent, const QString& folder, const tolvane::app::webgames::RequestBlocking& blocking) {
    return new tolvane::app::webgames::WebEngineBrowserProfile(parent, folder, blocking);
}
