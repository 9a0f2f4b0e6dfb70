/*
 * Checks that built-in entries have cover pictures among the Qt resources, reached through the URL
 * that the lookup gives for an id, and that other ids get an empty URL.
 */
#include "app/webgames/WebGameCoverArt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "app/webgames/WebGameCatalog.h"

namespace tolvane::app::webgames {
namespace {

TEST(WebGameCoverArt, EveryBuiltInEntryHasAJpegCover) {
    for (const auto* list : {&catalog::portals(), &catalog::games()}) {
        for (const WebGameEntry& entry : *list) {
            const QUrl url = WebGameCoverArt::url(QString::fromStdString(entry.id));
            ASSERT_FALSE(url.isEmpty()) << entry.id;
            // A colon before the URL's path makes it a resource file name, which QImageReader can
            // open.
            QImageReader reader(QStringLiteral(":") + url.path());
            EXPECT_EQ(reader.format(), QByteArray("jpeg")) << entry.id;
            const QImage cover = reader.read();
            // A failed read gives a null image, whose size also fails here.
            EXPECT_EQ(cover.size(), QSize(640, 360)) << entry.id;
        }
    }
}

TEST(WebGameCoverArt, CoversDifferFromGameToGame) {
    const QImage quake(QStringLiteral(":") + WebGameCoverArt::url(QStringLiteral("quake-wasm")).path());
    const QImage lichess(QStringLiteral(":") + WebGameCoverArt::url(QStringLiteral("lichess")).path());
    // Without this, a missing cover would count as different from a loaded one.
    ASSERT_FALSE(quake.isNull());
    EXPECT_NE(quake, lichess);
}

TEST(WebGameCoverArt, OtherIdsHaveNone) {
    // The id must match exactly: letter case, a path or a file ending is not forgiven.
    for (const char* id : {"", "Quake-Wasm", "custom-1", "../quake-wasm", "quake-wasm.jpg"}) {
        EXPECT_TRUE(WebGameCoverArt::url(QString::fromLatin1(id)).isEmpty()) << id;
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
