#pragma once

#include <QString>

class QQmlEngine;

namespace tolvane::app {
class PageModels;
class TolvaneStore;
}  // namespace tolvane::app

namespace tolvane::app::shots {

class ShotLines;

// The studio screenshots: the application's own pages over a store filled with sample content, drawn off-screen
// into the 27 named PNG files of the shot table, one after another.
class StudioShotRenderer {
public:
    // Creates the folder (with its parents; a failure is left to each shot's own line), bootstraps the store, fills
    // its sample content and the artwork caches, draws every shot and prints the last line with the folder as
    // passed. Returns how many shots were not saved. Once per process: a later call draws and prints nothing and
    // returns 0. `pageModels` builds the studio's page models over `store` (addStudioPageModels and the
    // extensions'); the shots give the home, library and consoles pages their starting state through it. `engine`
    // knows the application's QML modules (prepareStudioEngine).
    static int renderAll(const QString& folder, TolvaneStore& store, PageModels& pageModels, QQmlEngine& engine,
                         ShotLines& lines);

private:
    static bool hasStarted_;
};

}  // namespace tolvane::app::shots
