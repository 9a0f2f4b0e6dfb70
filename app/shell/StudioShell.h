#pragma once

#include <QObject>
#include <QQmlApplicationEngine>

#include <chrono>
#include <memory>

#include "app/about/AboutFacts.h"
#include "app/settingswindow/SettingsWindowModel.h"
#include "app/shell/PageModels.h"
#include "app/shell/TourFinish.h"

namespace tolvane::app {

class TolvaneStore;

// The page models of the sections, as the main window builds them.
void addStudioPageModels(PageModels& models);
// What the main window's QML engine has beside its modules: their folder, the emulation canvas and the artwork
// image providers.
void prepareStudioEngine(QQmlEngine& engine);

// The main window over one store: it loads the window, hands it the files opened with the application
// (when its content is first shown and on every later arrival) and runs the store's start-up when the first
// frame is on screen.
class StudioShell : public QObject {
    Q_OBJECT

public:
    explicit StudioShell(TolvaneStore& store, QObject* parent = nullptr);

    // The builders of the sections' page models; each page with a model adds its own before show().
    PageModels& pageModels() { return pageModels_; }

    // Loads and shows the main window; false when the window could not be built.
    bool show();
    QObject* window() const;
    // The QML module folder the application was built with, or the one beside the installed program.
    static QString qmlImportFolder();

signals:
    void firstFrameShown();

private:
    void drainOpenedFiles();

    TolvaneStore& store_;
    PageModels pageModels_;
    // What the about sheet shows of this build.
    about::AboutFacts aboutFacts_;
    std::unique_ptr<SettingsWindowModel> settingsModel_;
    // Builds the setup tour each time its sheet is shown.
    std::unique_ptr<tutorial::TourFactory> tourFactory_;
    QQmlApplicationEngine engine_;
    bool shown_ = false;
    // Until the first frame: later frames must not call into the shell.
    QMetaObject::Connection firstFrame_;
};

}  // namespace tolvane::app
