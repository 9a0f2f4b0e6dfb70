/*
 * Checks that a session with a source path is keyed by that path, cleaned up and lower-cased, so
 * "/Games/../Games/Tetris.GB" gives "local:/games/tetris.gb", while one without a path is keyed by
 * system and title with their case kept.
 */
#include "app/consoles/TrackingKeys.h"

#include <gtest/gtest.h>

namespace tolvane::app::consoles {
namespace {

TEST(SessionTrackingKey, AFileIsItsLocalGameAndADemoItsSystemAndTitle) {
    const struct {
        QString source, system, title, expected;
    } cases[] = {
        {"/Games/../Games/Tetris.GB", "gb", "TETRIS", "local:/games/tetris.gb"},
        {"/Games/./Roms//Zelda.gbc", "gbc", "Zelda", "local:/games/roms/zelda.gbc"},
        {"", "gb", "Tolvane Demo", "console:gb:Tolvane Demo"},
        {"", "GB", "Mixed Case", "console:GB:Mixed Case"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sessionTrackingKey(c.source, c.system, c.title), c.expected) << c.source.toStdString();
    }
}

}  // namespace
}  // namespace tolvane::app::consoles
