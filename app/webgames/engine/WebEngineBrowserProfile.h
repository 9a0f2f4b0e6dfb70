#pragma once

#include <QPointer>
#include <QQuickWebEngineProfile>

#include "app/webgames/BrowserEngineProfile.h"

namespace tolvane::app::webgames {

// The browser's profile over the engine's QML profile, with the content-blocking interceptor installed.
class WebEngineBrowserProfile : public BrowserEngineProfile {
public:
    WebEngineBrowserProfile(QObject* parent, const QString& folder, const RequestBlocking& blocking);

    QObject* object() const override { return profile_; }
    void setHttpUserAgent(const QString& agent) override;
    void clearHttpCacheAndCookies() override;
    void replaceDocumentScript(const QString& name, const QString& source) override;

private:
    // Owned by the parent it was made with.
    QPointer<QQuickWebEngineProfile> profile_;
};

}  // namespace tolvane::app::webgames

extern "C" Q_DECL_EXPORT tolvane::app::webgames::BrowserEngineProfile* tolvane_make_browser_engine_profile(
    QObject* parent, const QString& folder, const tolvane::app::webgames::RequestBlocking& blocking);
