#include "app/webgames/WebGamesStudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "app/shell/PageModels.h"
#include "tests/app/library/LibraryFixture.h"

namespace tolvane::app {
namespace {

class WebGamesStudioTest : public testing::LibraryFixture {};

// The hub's controller chip follows the game controllers from the first web games page on: the controllers'
// library starts with that page, not with the window, and the browser then follows them for the rest of the run.
TEST_F(WebGamesStudioTest, ControllersAreFollowedFromTheFirstWebGamesPage) {
    TolvaneStore store(sources());
    PageModels pages(store);
    webgames::studioExtension().attach(store, pages);
    QCoreApplication::processEvents();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    ASSERT_NE(store.webBrowser(), nullptr);

    std::unique_ptr<QObject> page(pages.create(QStringLiteral("webGames")));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    page.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "followed to the end of the run, past the page";
}

}  // namespace
}  // namespace tolvane::app
