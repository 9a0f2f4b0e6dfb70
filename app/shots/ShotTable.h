#pragma once

#include <QSizeF>
#include <QString>

#include <optional>
#include <span>

#include "app/home/ShelfFilter.h"
#include "app/library/LibraryFilter.h"
#include "app/sections/StudioSection.h"
#include "app/shots/ShotCapture.h"

namespace tolvane::app::shots {

// What a shot draws: the imitation main window around one section's page, or one page or sheet on its own.
enum class ShotPage { shellFrame, gameDetail, gamerProfile, quickMenu, settings, tour, about };

// What a shot does to the launch countdown before it is drawn.
enum class CountdownStep { keep, seedShowcase, cancel };

// The starting state of the imitation main window's page.
struct ShellFrameFields {
    StudioSection section = StudioSection::home;
    // The library's starting filter; none is the first filter, all.
    std::optional<LibraryFilter> libraryFilter;
    // The consoles page's starting tab (its raw name).
    const char* consoleTab = "consoles";
    // The launch pill row and the countdown banner above the page.
    bool showShowcaseCountdown = false;
    // The home page opens on its full-page gallery, with its shelf filter.
    bool fullPageHomeGallery = false;
    home::ShelfFilter homeFilter = home::ShelfFilter::all;
};

struct ShotRow {
    const char* fileName;
    ShotPage page;
    ShotScheme scheme;
    QSizeF size;
    // The store's selected section, set before the shot when given.
    std::optional<StudioSection> selectSection;
    CountdownStep countdown = CountdownStep::keep;
    // The shell frame's fields (shell frame rows only).
    ShellFrameFields frame;
    // The setup tour's step (tour rows only).
    int tourStep = 0;
};

// The 27 shots, in the order they are made.
std::span<const ShotRow> shotTable();

}  // namespace tolvane::app::shots
