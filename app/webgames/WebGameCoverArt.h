#pragma once

#include <QString>
#include <QUrl>

namespace tolvane::app::webgames {

// The covers of the built-in web games that ship inside the application, one JPEG an entry id under the
// "WebGameCovers" resource prefix. The id is used as stored, letter case included. The views decode a cover once
// and keep it in the engine's picture cache.
class WebGameCoverArt {
public:
    // The cover's address for the views; empty when the id has no cover.
    static QUrl url(const QString& id);
};

}  // namespace tolvane::app::webgames
