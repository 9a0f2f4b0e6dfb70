#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "app/webgames/BrowserEngineProfile.h"

namespace tolvane::app::webgames {

// What the web engine needs settled before the application object exists, without loading the engine: its views
// share the windows' OpenGL contexts, and the scene graph draws with OpenGL where no other engine-capable
// graphics interface was asked for. Where the software backend was chosen before it (see
// chooseSoftwareBackendBeforeApplication()), nothing is settled then.
void prepareForBrowserEngine();

// Loads the engine's library the first time it is called (the one beside the program, else the build tree's) and
// makes the browser's profile through it (BrowserEngineProfileMaker says what it is). None when the library cannot be
// loaded, which is logged with the loader's reason.
std::unique_ptr<BrowserEngineProfile> makeBrowserEngineProfile(QObject* parent, const QString& folder,
                                                               const RequestBlocking& blocking);

}  // namespace tolvane::app::webgames
