#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/emulation/ZentarisEngine.h"
#include "app/settings/Defaults.h"
#include "core/files/WholeFile.h"
#include "tests/app/emulation/ReleaseServer.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/RunTool.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::waitFor;

std::optional<ZentDownloadEntry> entryOf(const ZentarisEngine& engine, const std::string& id) {
    if (!engine.downloadCatalog()) return std::nullopt;
    for (const ZentDownloadEntry& entry : engine.downloadCatalog()->entries) {
        if (entry.id == id) return entry;
    }
    return std::nullopt;
}

bool installed(const ZentarisEngine& engine, const std::string& id) {
    const auto entry = entryOf(engine, id);
    return entry && entry->installed;
}

// The real library's catalogue entries fetched from the loopback release server: a real libretro core zipped,
// an AppImage from a GitHub listing and a program folder packed as a tarball from a Forgejo listing. Each shows
// as installed once the catalogues are read again.
TEST(RealDownloadsTest, ACoreAnAppImageAndAProgramFolderInstallAndShowAsInstalled) {
    testing::ReleaseServer server;
    ASSERT_TRUE(server.started());
    // Debian's Game Boy core, offered for the catalogue's other Game Boy core (Debian does not package it, so
    // the catalogue lists it as missing); it is installed under the name the catalogue gives.
    const fs::path core = "/usr/lib/x86_64-linux-gnu/libretro/gambatte_libretro.so";
    ASSERT_EQ(testing::runTool({"zip", "-q", "-j", "sameboy_libretro.so.zip", core.string()}, server.root()), 0);
    std::string appImage = files::readWholeFile("/bin/true").value_or("");
    appImage.replace(8, 3, std::string("AI\x02", 3));
    server.put("xemu-v0.8.5-x86_64.AppImage", appImage);
    server.put("publish/Ryujinx", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(testing::runTool({"chmod", "755", "publish/Ryujinx"}, server.root()), 0);
    ASSERT_EQ(testing::runTool({"tar", "czf", "ryujinx-1.3.0-linux_x64.tar.gz", "publish"}, server.root()), 0);
    server.put("repos/xemu-project/xemu/releases",
               R"([{"assets":[{"name":"xemu-v0.8.5-x86_64.AppImage","browser_download_url":")" +
                   server.url("/xemu-v0.8.5-x86_64.AppImage") + R"("}]}])");
    server.put("forgejo/api/v1/repos/ryubing/ryujinx/releases",
               R"([{"assets":[{"name":"ryujinx-1.3.0-linux_x64.tar.gz","browser_download_url":")" +
                   server.url("/ryujinx-1.3.0-linux_x64.tar.gz") + R"("}]}])");
    Defaults::write(prefs::kGitHubAPIBase, server.base());
    Defaults::write(prefs::kForgejoAPIBase, server.base() + QStringLiteral("/forgejo"));

    ZentarisEngineSetup setup;
    setup.loadCatalogAtStart = false;
    ZentarisEngine engine(setup);
    engine.refreshCatalog(true);
    ASSERT_TRUE(waitFor([&] { return engine.downloadCatalog().has_value(); }, 30));
    auto sameboy = entryOf(engine, "libretro:sameboy");
    const auto xemu = entryOf(engine, "standalone:xemu");
    const auto ryujinx = entryOf(engine, "standalone:switch-core");
    ASSERT_TRUE(sameboy && xemu && ryujinx);
    ASSERT_FALSE(sameboy->installed || xemu->installed || ryujinx->installed);
    sameboy->download_url_x86_64 = server.url("/sameboy_libretro.so.zip");

    for (const ZentDownloadEntry& entry : {*sameboy, *xemu, *ryujinx}) {
        SCOPED_TRACE(entry.id);
        engine.downloadEngine(entry);
        ASSERT_TRUE(waitFor([&] { return engine.activeDownloads().at(entry.id) != "Downloading…"; }, 60));
        EXPECT_EQ(engine.activeDownloads().at(entry.id), "Installed ✓") << engine.statusBanner().toStdString();
        ASSERT_TRUE(waitFor([&] { return installed(engine, entry.id); }, 30));
    }
    EXPECT_EQ(entryOf(engine, "standalone:switch-core")->installed_path,
              (fs::path(ryujinx->install_target_dir) / "Ryujinx" / "Ryujinx").string());
    EXPECT_EQ(entryOf(engine, "libretro:sameboy")->installed_path,
              (fs::path(sameboy->install_target_dir) / "sameboy_libretro.so").string());
    tolvane::testing::pointOutsideAddressesNowhere();
    for (const ZentDownloadEntry& entry : {*sameboy, *xemu, *ryujinx}) {
        fs::remove_all(fs::path(entry.install_target_dir) / entry.dest_filename);
        fs::remove(fs::path(entry.install_target_dir) / (entry.dest_filename + ".sha256"));
    }
}

}  // namespace
}  // namespace tolvane::app::emulation
