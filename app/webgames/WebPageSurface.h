#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace tolvane::app::webgames {

// The one web view of the browser stage as the browser controller drives it. The stage's view host implements
// it over the engine's view; the controller holds it weakly, since the view lives only while the stage is shown.
class WebPageSurface : public QObject {
public:
    using QObject::QObject;

    // The page's address; empty while the view has loaded nothing.
    virtual QUrl url() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void loadHtml(const QString& html) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void pauseMedia() = 0;
    virtual void setZoomFactor(double factor) = 0;
    // Runs the script in the main frame; `done` gets its value (invalid on an error). Without `done` the script
    // runs and nothing waits for it.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

}  // namespace tolvane::app::webgames
