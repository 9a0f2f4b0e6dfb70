/*
 * Tests how ZentarisEngine runs downloads, singly and in batches, and what it tells the user
 * through banners and per-entry statuses. A scripted library supplies the catalogue, and a local
 * server supplies the archives. A test loads rows, starts a download that continues in the
 * background, and waits for the engine's state to change before checking banners, statuses and
 * files. Every banner change is recorded, so a test can also prove that nothing was announced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/emulation/ZentarisEngine.h"
#include "core/files/WholeFile.h"
#include "tests/app/emulation/ReleaseServer.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::ReleaseServer;
using testing::ScriptedZentaris;
using testing::waitFor;

struct Row {
    std::string id;
    std::string kind;
    std::string url;  // the core's address, or the release page
    bool installed = false;
};

// A download catalogue document of libretro rows, each fetched from its own address into `cores`.
std::string catalogue(const std::vector<Row>& rows, const fs::path& cores) {
    std::string entries;
    for (const Row& row : rows) {
        if (!entries.empty()) entries += ",";
        // The row's one address serves as both the download address and the release page, and its
        // id as the name and the start of the file name. For example, `one` installs as
        // `one_libretro.so`.
        entries += R"({"id":")" + row.id + R"(","name":")" + row.id +
                   R"(","family":"Nintendo","system_ids":[],)"
                   R"("system_names":[],"tier":"Libretro","download_kind":")" +
                   row.kind + R"(","installed":)" + (row.installed ? "true" : "false") +
                   R"(,"installed_path":null,"installed_size_bytes":0,"install_target_dir":")" + cores.string() +
                   R"(","dest_filename":")" + row.id +
                   R"(_libretro.so","download_url_arm64":null,)"
                   R"("download_url_x86_64":")" +
                   row.url + R"(","release_page_url":")" + row.url +
                   R"(","github_repo":null,"asset_regex":null,"notes":""})";
    }
    // Only the entry total follows the rows; the installed count stays 0 even when a row is marked
    // installed, so tests rely on the row's own flag.
    return R"({"total_systems":33,"ready_systems":0,"total_entries":)" + std::to_string(rows.size()) +
           R"(,"installed_entries":0,"entries":[)" + entries + "]}";
}

// The scripted library is reset first, as `script` is the first member, and the engine is built
// later from a setup that points to it. A test then calls load() before asking for any download.
class EngineDownloadsTest : public ::testing::Test {
protected:
    EngineDownloadsTest() : script(ScriptedZentaris::reset()) {
        server.put("cores/one_libretro.so", "core one");
        testing::runTool({"zip", "-q", "-j", (server.root() / "one.zip").string(), "cores/one_libretro.so"},
                         server.root());
        fs::copy_file(server.root() / "one.zip", server.root() / "stall.zip");
        // `stall.zip` is a good archive held back only by this route, so removing the route later
        // makes the same address work.
        server.routes(R"({"/stall.zip":{"stall":true}})");
        QObject::connect(&engine, &ZentarisEngine::statusBannerChanged,
                         [this] { banners.push_back(engine.statusBanner().toStdString()); });
    }

    // Static because it supplies the engine's initial value and needs nothing from the fixture.
    static ZentarisEngineSetup setup() {
        ZentarisEngineSetup scripted;
        scripted.library = &ScriptedZentaris::library();
        // Without this the engine could load a catalogue before the test has written its rows.
        scripted.loadCatalogAtStart = false;
        scripted.downloadTimeouts = {1500, 1500, 20000};
        return scripted;
    }

    // Needs at least one row, since the wait compares first ids.
    void load(const std::vector<Row>& rows) {
        script.downloadJson = catalogue(rows, cores);
        engine.refreshCatalog(false);
        // Checks the size and the first id, because after an earlier load the old catalogue is
        // still there until the refresh arrives.
        ASSERT_TRUE(waitFor([&] {
            return engine.downloadCatalog() && engine.downloadCatalog()->entries.size() == rows.size() &&
                   engine.downloadCatalog()->entries.front().id == rows.front().id;
        }));
    }

    QString status(const std::string& id) const {
        const auto found = engine.activeDownloads().find(id);
        // An entry that was never started gets a marker text, which keeps it apart from one with a
        // real status.
        return found == engine.activeDownloads().end() ? QStringLiteral("<none>") : found->second;
    }

    ScriptedZentaris& script;
    ReleaseServer server;
    testing::TempDir home;
    fs::path cores = home.path() / "Cores";
    ZentarisEngine engine{setup()};
    std::vector<std::string> banners;
};

TEST_F(EngineDownloadsTest, ABatchFetchesTheMissingEntriesOneAfterTheOther) {
    ASSERT_TRUE(server.started());
    // Of the four rows only `one` and `gone` count as missing: `had` is installed already and
    // `page` has nothing to download. Hence the 2 in the banners.
    load({{"one", "libretro_zip", server.url("/one.zip")},
          {"gone", "libretro_zip", server.url("/gone.zip")},
          {"had", "libretro_zip", server.url("/one.zip"), true},
          {"page", "source_build", server.url("/page")}});
    engine.downloadAllMissingEngines();
    EXPECT_TRUE(engine.isDownloadingAll());
    EXPECT_EQ(banners.back(), "Downloading 2 missing console engines…");
    // Ignored while the first batch runs; the count at the end of the test would be 2 if it had
    // announced itself again.
    engine.downloadAllMissingEngines();  // one batch at a time
    ASSERT_TRUE(waitFor([&] { return !engine.isDownloadingAll(); }, 30));
    EXPECT_EQ(banners.back(), "Installed 1 of 2 console engines — catalog synced.");
    EXPECT_EQ(status("one"), "Installed ✓");
    EXPECT_EQ(status("gone"), "Download failed with HTTP 404.");
    EXPECT_EQ(status("had"), "<none>");
    EXPECT_EQ(files::readWholeFile(cores / "one_libretro.so"), "core one");
    EXPECT_EQ(std::count(banners.begin(), banners.end(), "Downloading 2 missing console engines…"), 1);
}

TEST_F(EngineDownloadsTest, ABatchWhoseFirstEntryStallsEndsWithNothingInstalled) {
    ASSERT_TRUE(server.started());
    load({{"stall", "libretro_zip", server.url("/stall.zip")}, {"one", "libretro_zip", server.url("/one.zip")}});
    engine.downloadAllMissingEngines();
    ASSERT_TRUE(waitFor([&] { return !engine.isDownloadingAll(); }, 30));
    // Unlike the 404 above, a network failure ends the whole batch, with a banner of its own in
    // place of the installed count.
    EXPECT_EQ(banners.back(),
              "Outbound HTTPS (port 443) timed out on this Wi-Fi — switch network or drop local .so/AppImage or "
              "program files into Tolvane.");
    EXPECT_EQ(status("stall"), QString::fromUtf8(kNetworkTrouble));
    EXPECT_EQ(status("one"), "<none>") << "the later entry is not attempted";
    EXPECT_FALSE(fs::exists(cores / "one_libretro.so"));
}

TEST_F(EngineDownloadsTest, ABatchOfOneAnnouncesOneEngineAndNothingMissingSaysSo) {
    ASSERT_TRUE(server.started());
    // One row is installed and the other is source only, so the batch has nothing to do and never
    // starts.
    load({{"had", "libretro_zip", server.url("/one.zip"), true}, {"page", "source_build", server.url("/page")}});
    engine.downloadAllMissingEngines();
    EXPECT_FALSE(engine.isDownloadingAll());
    EXPECT_EQ(banners.back(), "All downloadable console engines and cores are already installed!");
    load({{"one", "libretro_zip", server.url("/one.zip")}});
    engine.downloadAllMissingEngines();
    // The opening banner uses the singular for one engine, while the closing one keeps the plural.
    EXPECT_EQ(banners.back(), "Downloading 1 missing console engine…");
    ASSERT_TRUE(waitFor([&] { return !engine.isDownloadingAll(); }, 30));
    EXPECT_EQ(banners.back(), "Installed 1 of 1 console engines — catalog synced.");
}

TEST_F(EngineDownloadsTest, ASecondRequestWhileDownloadingIsDroppedAndAFailureMayBeRetried) {
    ASSERT_TRUE(server.started());
    load({{"stall", "libretro_zip", server.url("/stall.zip")}});
    engine.downloadEngine(QStringLiteral("stall"));
    // The status is set before the call returns, which is what lets the second request be
    // recognised as a repeat.
    EXPECT_EQ(status("stall"), "Downloading…");
    EXPECT_EQ(banners.back(), "Downloading stall…");
    // Emptied so that any banner from the repeated request would stand out.
    banners.clear();
    engine.downloadEngine(QStringLiteral("stall"));
    EXPECT_TRUE(banners.empty()) << "a running download is not started again";
    ASSERT_TRUE(waitFor([&] { return status("stall") != "Downloading…"; }, 30));
    EXPECT_EQ(banners.back(), "stall: " + std::string(kNetworkTrouble));
    // Clears the stall, so the retry of the same entry can succeed; the earlier failure status
    // must not block it.
    server.routes("{}");
    engine.downloadEngine(QStringLiteral("stall"));
    EXPECT_EQ(status("stall"), "Downloading…");
    ASSERT_TRUE(waitFor([&] { return status("stall") == "Installed ✓"; }, 30));
    // The archive contains `one_libretro.so`, yet the installed name is `stall_libretro.so`: the
    // entry decides the name, not the archive.
    EXPECT_EQ(banners.back(), "Installed stall (stall_libretro.so) cleanly.");
}

TEST_F(EngineDownloadsTest, ABuiltInEntryOnlySaysSoAndASourceOnlyOneWithoutAPageDoesNothing) {
    ASSERT_TRUE(server.started());
    // The second row's address doubles as its release page, and `not a page` is no web address, so
    // there is nothing to open.
    load({{"mine", "builtin", server.url("/x")}, {"broken", "source_build", "not a page"}});
    engine.downloadEngine(QStringLiteral("mine"));
    EXPECT_EQ(banners.back(), "mine is already built directly into Tolvane.");
    banners.clear();
    engine.downloadEngine(QStringLiteral("broken"));
    EXPECT_TRUE(banners.empty());
    // Neither request may leave a status behind, as no download was started.
    EXPECT_TRUE(engine.activeDownloads().empty());
}

}  // namespace
}  // namespace tolvane::app::emulation
