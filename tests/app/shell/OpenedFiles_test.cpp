/*
 * Tests the two steps by which files reach the running program: command-line arguments become URLs
 * against a working folder, and a process-wide buffer collects URLs until they are drained.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <vector>

#include "app/shell/OpenedFiles.h"

namespace tolvane::app {
namespace {

TEST(OpenedFiles, KeepsArrivalOrderDuplicatesIncludedAndDrainsOnce) {
    OpenedFiles& buffer = OpenedFiles::shared();
    // The buffer is shared, so anything left in it must go before the final list can be compared.
    buffer.drain();
    QSignalSpy announced(&buffer, &OpenedFiles::opened);
    const QUrl a = QUrl::fromLocalFile("/games/a.nes");
    const QUrl b = QUrl::fromLocalFile("/games/b.gb");
    buffer.open({a, b});
    buffer.open({});
    buffer.open({a});
    EXPECT_EQ(announced.count(), 2) << "an empty list announces nothing";
    EXPECT_EQ(buffer.drain(), (QList<QUrl>{a, b, a}));
    EXPECT_TRUE(buffer.drain().isEmpty());
}

struct ArgumentRow {
    QString argument;
    QUrl expected;
};

TEST(OpenedFiles, ArgumentsBecomeFilesOrAddresses) {
    // C:/Games/a.exe counts as a relative path and lands under /work/dir, although a URL parser
    // would read C as a scheme.
    const std::vector<ArgumentRow> rows = {
        {"game.nes", QUrl::fromLocalFile("/work/dir/game.nes")},
        {"../roms/tetris.gb", QUrl::fromLocalFile("/work/roms/tetris.gb")},
        {"/abs/Setup Game.exe", QUrl::fromLocalFile("/abs/Setup Game.exe")},
        {"file:///abs/x%20y.iso", QUrl::fromLocalFile("/abs/x y.iso")},
        {"steam://run/730", QUrl("steam://run/730")},
        {"https://example.org/play", QUrl("https://example.org/play")},
        {"C:/Games/a.exe", QUrl::fromLocalFile("/work/dir/C:/Games/a.exe")},
    };
    for (const ArgumentRow& row : rows) {
        SCOPED_TRACE(row.argument.toStdString());
        EXPECT_EQ(urlsFromArguments({row.argument}, "/work/dir"), QList<QUrl>{row.expected});
    }
    // An empty argument yields no URL, not the working folder itself.
    EXPECT_TRUE(urlsFromArguments({QString()}, "/work/dir").isEmpty());
}

}  // namespace
}  // namespace tolvane::app
