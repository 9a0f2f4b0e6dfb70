/*
 * Runs performEngineDownload from start to finish against a local server and checks what reaches
 * the install folder. A catalogue entry names the kind of download; core archives are fetched
 * directly, while release kinds first read a listing and pick an asset by pattern. The payload is
 * then checked, unpacked where needed, and put in place beside a digest record. Failing cases must
 * leave the old engine intact and no working files in either the install or the temporary folder.
 * The closing tests cover the helpers that name a payload and search an unpacked tree.
 */
#include "app/emulation/EngineDownload.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/emulation/DownloadPayload.h"
#include "core/files/WholeFile.h"
#include "tests/app/emulation/ReleaseServer.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::ReleaseServer;

const QString kNetwork = QString::fromUtf8(kNetworkTrouble);

// A missing file gives a marker text instead of an exception, so a comparison fails with a
// readable message.
std::string contentsOf(const fs::path& file) { return files::readWholeFile(file).value_or("<missing>"); }

std::string sha256Hex(const fs::path& file) { return fileSha256(file).value_or("<unreadable>").toStdString(); }

// Everything below `folder` whose name starts with `prefix`.
std::vector<fs::path> leftovers(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error-code forms keep a missing or unreadable folder from throwing; the walk simply
    // ends. Tests therefore also get an empty result when the folder was never made.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
    }
    return found;
}

// An ELF program with the AppImage mark: /bin/true with bytes 8 to 10 set to "AI" and type 2.
std::string fakeAppImage() {
    std::string program = contentsOf("/bin/true");
    program.replace(8, 3, std::string("AI\x02", 3));
    return program;
}

// Gives each test its own server, install root and temporary root. The server holds three ready
// payloads: a zipped core, a fake AppImage and a tarball of a program folder. The entry builders
// describe how to fetch them, and a test changes the server's files, its routes or `setup` before
// calling download().
class EngineDownloadTest : public ::testing::Test {
protected:
    EngineDownloadTest() {
        setup.gitHubBase = server.base();
        // One server plays both services; the prefix keeps the Forgejo listing apart from the
        // GitHub one.
        setup.forgejoBase = server.base() + QStringLiteral("/forgejo");
        // Only the local server's host is listed, which is why an asset on downloads.example
        // counts as no match in the refusal table.
        setup.addresses.hosts = {QStringLiteral("127.0.0.1")};
        // Kept short so that the case with a stalling server ends soon; the cancel test replaces
        // them with longer ones.
        setup.timeouts = {2000, 2000, 20000};
        server.put("cores/fake_libretro.so", "fake core bytes");
        // The -j option drops the `cores/` part, so the archive holds the core at its top level.
        testing::runTool({"zip", "-q", "-j", (server.root() / "core.zip").string(), "cores/fake_libretro.so"},
                         server.root());
        server.put("engine.AppImage", fakeAppImage());
        server.put("publish/Ryujinx", "#!/bin/sh\necho ryujinx\n");
        server.put("publish/lib/libSDL2.so", "library");
        // The archive keeps `publish` as its top folder, so the installer has to find the program
        // one level down.
        testing::runTool({"tar", "czf", "ryujinx-1.2.3-linux_x64.tar.gz", "publish"}, server.root());
    }

    // A core entry carries its own address, so no release listing is involved. The path argument
    // lets a test point the same entry at a damaged or missing payload.
    ZentDownloadEntry coreEntry(const std::string& path = "/core.zip") const {
        ZentDownloadEntry entry;
        entry.id = "libretro:fake";
        entry.name = "Fake";
        entry.download_kind = "libretro_zip";
        entry.install_target_dir = (home.path() / "Cores").string();
        entry.dest_filename = "fake_libretro.so";
        entry.download_url_x86_64 = server.url(path);
        return entry;
    }

    // Has no download address: the asset comes from the repository's listing, chosen by matching
    // the pattern against asset names. Tests that serve a zip pass their own pattern.
    ZentDownloadEntry gitHubEntry(const std::string& pattern = R"(x86_64\.AppImage$)") const {
        ZentDownloadEntry entry;
        entry.id = "standalone:xemu";
        entry.name = "xemu";
        entry.download_kind = "github_release";
        entry.install_target_dir = (home.path() / "Engines").string();
        entry.dest_filename = "xemu";
        entry.github_repo = "xemu-project/xemu";
        entry.asset_regex = pattern;
        return entry;
    }

    // No repository is set here, yet the test below serves and expects a request for
    // ryubing/ryujinx, so that path does not come from the entry.
    ZentDownloadEntry forgejoEntry() const {
        ZentDownloadEntry entry;
        entry.id = "standalone:switch-core";
        entry.name = "Ryujinx";
        entry.download_kind = "forgejo_release";
        entry.install_target_dir = (home.path() / "Engines").string();
        entry.dest_filename = "Ryujinx";
        entry.asset_regex = R"(linux_x64\.tar\.gz$)";
        return entry;
    }

    // A GitHub listing of one release with one asset.
    void listAsset(const std::string& name, const std::string& address, const std::string& digest = "null") const {
        // The digest is pasted in as raw JSON. A caller passing a string must include its
        // quotation marks, while the default gives a JSON null, meaning that no digest was
        // published.
        server.put("repos/xemu-project/xemu/releases", R"([{"tag_name":"v1","assets":[{"name":")" + name +
                                                           R"(","browser_download_url":")" + address +
                                                           R"(","digest":)" + digest + "}]}]");
    }

    EngineDownloadResult download(const ZentDownloadEntry& entry) const { return performEngineDownload(entry, setup); }

    // `sha256sum -c` over the recorded lines, in the install folder.
    static bool recordChecks(const ZentDownloadEntry& entry) {
        // The record names its files relative to the install folder, so the tool must run there to
        // find them. It exits with 0 only when every listed digest matches.
        return testing::runTool({"sha256sum", "--quiet", "-c", entry.dest_filename + ".sha256"},
                                entry.install_target_dir) == 0;
    }

    ReleaseServer server;
    testing::TempDir home;
    testing::TempDir temporary;
    // Declared after `temporary` because it reads that path when built. Members are destroyed in
    // reverse order, so TMPDIR is released before the folder it points to goes away.
    testing::ScopedEnv tmpdir{"TMPDIR", temporary.path().string()};
    EngineDownloadSetup setup;
};

TEST_F(EngineDownloadTest, ACoreArchiveInstallsItsCoreAndRecordsItsDigest) {
    ASSERT_TRUE(server.started());
    // An older core is already in place, so success also shows that an existing file is replaced.
    home.write("Cores/fake_libretro.so", "old core");
    const EngineDownloadResult result = download(coreEntry());
    EXPECT_TRUE(result.installed) << result.message.toStdString();
    EXPECT_EQ(result.message, "Installed Fake (fake_libretro.so) cleanly.");
    EXPECT_EQ(contentsOf(home.path() / "Cores" / "fake_libretro.so"), "fake core bytes");
    EXPECT_TRUE(recordChecks(coreEntry()));
    // The record is one line of digest, two spaces, file name and newline, the form sha256sum
    // reads.
    EXPECT_EQ(contentsOf(home.path() / "Cores" / "fake_libretro.so.sha256"),
              sha256Hex(home.path() / "Cores" / "fake_libretro.so") + "  fake_libretro.so\n");
    // Working files start with `.tmp-` in the install tree and `tolvane-dl-` under TMPDIR; neither
    // may outlive the download.
    EXPECT_EQ(leftovers(home.path(), ".tmp-"), std::vector<fs::path>{});
    EXPECT_EQ(leftovers(temporary.path(), "tolvane-dl-"), std::vector<fs::path>{});
    const std::string requests = server.requests();
    EXPECT_NE(requests.find(R"("User-Agent": "Tolvane-Studio/8.0")"), std::string::npos) << requests;
}

TEST_F(EngineDownloadTest, AGitHubAppImageWithItsPublishedDigestInstallsAsTheProgram) {
    ASSERT_TRUE(server.started());
    // Computed from the served file, so the published digest matches, and wrapped in quotation
    // marks because listAsset inserts it unquoted.
    const std::string digest = "\"sha256:" + sha256Hex(server.root() / "engine.AppImage") + "\"";
    listAsset("xemu-v1-x86_64.AppImage", server.url("/engine.AppImage"), digest);
    const EngineDownloadResult result = download(gitHubEntry());
    EXPECT_TRUE(result.installed) << result.message.toStdString();
    EXPECT_EQ(result.message, "Installed xemu (xemu) into Tolvane.");
    const fs::path program = home.path() / "Engines" / "xemu";
    EXPECT_EQ(contentsOf(program), fakeAppImage());
    // The installed file needs its execute bits, since a plain download carries no mode of its
    // own.
    EXPECT_EQ(fs::status(program).permissions(), fs::perms(0755));
    EXPECT_TRUE(recordChecks(gitHubEntry()));
    const std::string requests = server.requests();
    EXPECT_NE(requests.find(R"("path": "/repos/xemu-project/xemu/releases?per_page=4")"), std::string::npos);
    EXPECT_NE(requests.find(R"("Accept": "application/vnd.github+json")"), std::string::npos) << requests;
}

// A body of many pieces, longer than the network reads ahead, arrives whole and in order; cut short, it is refused.
TEST_F(EngineDownloadTest, AnAppImageOfManyPiecesArrivesWholeAndACutOneIsRefused) {
    ASSERT_TRUE(server.started());
    std::string program = fakeAppImage();
    // Pads the program to at least 9,437,307 bytes, nine mebibytes plus 123. Each four-byte word
    // is the next counter value, so a lost, repeated or swapped piece would change the contents.
    for (std::uint32_t word = 0; program.size() < (9u << 20) + 123; ++word) {
        program.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    server.put("big.AppImage", program);
    server.put("cut.AppImage", program);
    // Both files hold the same bytes; only this route makes the server break off one of them
    // partway.
    server.routes(R"({"/cut.AppImage":{"cut":true}})");
    const std::string digest = "\"sha256:" + sha256Hex(server.root() / "big.AppImage") + "\"";
    const fs::path installed = home.path() / "Engines" / "xemu";

    // The cut download goes first, while nothing is installed, so a partial file left at the
    // target would be noticed. The expected text is the network one, so the failure is reported as
    // a broken transfer and not as a digest mismatch.
    listAsset("xemu-v1-x86_64.AppImage", server.url("/cut.AppImage"), digest);
    EXPECT_EQ(download(gitHubEntry()).message, kNetwork);
    EXPECT_FALSE(fs::exists(installed));

    listAsset("xemu-v1-x86_64.AppImage", server.url("/big.AppImage"), digest);
    const EngineDownloadResult result = download(gitHubEntry());
    EXPECT_TRUE(result.installed) << result.message.toStdString();
    // Compared inside EXPECT_TRUE so that a failure prints the file's size rather than megabytes
    // of binary data.
    EXPECT_TRUE(contentsOf(installed) == program) << fs::file_size(installed);
    EXPECT_TRUE(recordChecks(gitHubEntry()));
}

TEST_F(EngineDownloadTest, AForgejoTarballOfAProgramFolderInstallsTheWholeFolder) {
    ASSERT_TRUE(server.started());
    // The macOS asset comes first and points to an address with no file. Taking the first asset
    // instead of the one matching `linux_x64\.tar\.gz$` would therefore fail.
    server.put("forgejo/api/v1/repos/ryubing/ryujinx/releases",
               R"([{"assets":[{"name":"ryujinx-1.2.3-macos_universal.app.tar.gz","browser_download_url":")" +
                   server.url("/nothing") + R"("},{"name":"ryujinx-1.2.3-linux_x64.tar.gz","browser_download_url":")" +
                   server.url("/ryujinx-1.2.3-linux_x64.tar.gz") + R"("}]}])");
    const EngineDownloadResult result = download(forgejoEntry());
    EXPECT_TRUE(result.installed) << result.message.toStdString();
    // The `publish` level is gone: its contents become the folder named by the entry, with the
    // library still beside the program.
    const fs::path folder = home.path() / "Engines" / "Ryujinx";
    EXPECT_EQ(contentsOf(folder / "Ryujinx"), "#!/bin/sh\necho ryujinx\n");
    EXPECT_EQ(contentsOf(folder / "lib" / "libSDL2.so"), "library");
    EXPECT_NE(fs::status(folder / "Ryujinx").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(recordChecks(forgejoEntry()));
    EXPECT_NE(server.requests().find(R"("path": "/forgejo/api/v1/repos/ryubing/ryujinx/releases?limit=2")"),
              std::string::npos);
}

TEST_F(EngineDownloadTest, RefusedAndFailedDownloadsKeepTheOldCoreAndLeaveNothing) {
    ASSERT_TRUE(server.started());
    // Both targets are filled beforehand because the cases below mix core and engine entries; each
    // case must leave both files unchanged.
    const fs::path core = home.write("Cores/fake_libretro.so", "old core");
    const fs::path engine = home.write("Engines/xemu", "old engine");
    const std::string coreDigest = "\"sha256:" + sha256Hex(server.root() / "core.zip") + "\"";
    // Python's zipfile stores the `../../` name as given. The archive also holds a proper core, so
    // an installer that merely skipped the bad entry would replace the old core and fail the test.
    testing::runTool({"python3", "-c",
                      "import zipfile,sys\n"
                      "with zipfile.ZipFile('escape.zip','w') as z:\n"
                      "    z.writestr('fake_libretro.so','inside')\n"
                      "    z.writestr('../../outside_libretro.so','outside')\n"},
                     server.root());
    // Replacing the first five characters, `https`, with `http` gives the same address without
    // encryption. The redirect starts from an accepted address, so it is the second hop that has
    // to be refused.
    server.routes(R"({"/stall.zip":{"stall":true},"/cut.zip":{"cut":true},)"
                  R"("/to-http.zip":{"redirect":")" +
                  server.url("/core.zip").replace(0, 5, "http") + R"("}})");
    // The stalling and cut addresses serve copies of the good archive, so only the server's
    // behaviour can make them fail.
    fs::copy_file(server.root() / "core.zip", server.root() / "stall.zip");
    fs::copy_file(server.root() / "core.zip", server.root() / "cut.zip");
    struct Case {
        const char* what;
        // Runs just before the download, so each case can set up its own listing; the entries
        // themselves are built once, with the table.
        std::function<void()> serve;
        ZentDownloadEntry entry;
        QString message;
    };
    // The expected texts show how far each case gets. An unusable asset address counts as no
    // match, while the differing digest is found only after downloading. That case also shows the
    // pattern ignoring letter case, since `zip$` accepts `core.ZIP`. A response that is an object
    // instead of a list counts as a listing without assets.
    const std::vector<Case> cases = {
        {"a listing that is not there", [] {}, gitHubEntry(), "GitHub API returned HTTP 404."},
        {"a listing that is an object",
         [&] { server.put("repos/xemu-project/xemu/releases", R"({"message":"API rate limit exceeded"})"); },
         gitHubEntry(), "No Linux release asset matched for xemu."},
        {"a digest that differs",
         [&] { listAsset("core.ZIP", server.url("/core.zip"), "\"sha256:" + std::string(64, 'a') + "\""); },
         gitHubEntry("zip$"), "Downloaded file does not match its published SHA-256."},
        {"a plain http asset",
         [&] { listAsset("core.zip", server.url("/core.zip").replace(0, 5, "http"), coreDigest); }, gitHubEntry("zip$"),
         "No Linux release asset matched for xemu."},
        {"a file asset", [&] { listAsset("core.zip", "file:///etc/passwd"); }, gitHubEntry("zip$"),
         "No Linux release asset matched for xemu."},
        {"an asset on another host", [&] { listAsset("core.zip", "https://downloads.example/core.zip"); },
         gitHubEntry("zip$"), "No Linux release asset matched for xemu."},
        {"a redirect to plain http", [] {}, coreEntry("/to-http.zip"), kNetwork},
        {"a plain http core address", [] {},
         [&] {
             ZentDownloadEntry entry = coreEntry();
             // With no listing to search, a refused core address is reported as a missing one, and
             // no request result is involved.
             entry.download_url_x86_64 = server.url("/core.zip").replace(0, 5, "http");
             return entry;
         }(),
         "Missing buildbot URL for fake_libretro.so."},
        {"an archive with an entry outside it", [] {}, coreEntry("/escape.zip"),
         "Downloaded archive is unreadable or has entries that lead outside it."},
        {"a server that stalls", [] {}, coreEntry("/stall.zip"), kNetwork},
        {"a server that dies mid-body", [] {}, coreEntry("/cut.zip"), kNetwork},
        {"a missing asset", [] {}, coreEntry("/gone.zip"), "Download failed with HTTP 404."},
        {"a payload that is no archive", [&] { server.put("plain.bin", "not an archive"); }, coreEntry("/plain.bin"),
         "Downloaded payload was not a valid archive."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's listing, so cases cannot affect each other; the first case
        // relies on this for its 404. Removing a file that does not exist is not an error here.
        fs::remove(server.root() / "repos/xemu-project/xemu/releases");
        c.serve();
        const EngineDownloadResult result = download(c.entry);
        EXPECT_FALSE(result.installed);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(contentsOf(core), "old core");
        EXPECT_EQ(contentsOf(engine), "old engine");
        EXPECT_EQ(leftovers(home.path(), ".tmp-"), std::vector<fs::path>{});
        EXPECT_EQ(leftovers(temporary.path(), "tolvane-dl-"), std::vector<fs::path>{});
    }
    // Looks for the escaping entry at both roots, since unpacking takes place away from the
    // install folder.
    EXPECT_FALSE(fs::exists(home.path() / "outside_libretro.so"));
    EXPECT_FALSE(fs::exists(temporary.path() / "outside_libretro.so"));
}

// A download whose engine goes stops without waiting for the server: here the server stalls for longer than the
// time-out allowed, so only the cancel can end it before the time-out's network text would.
TEST_F(EngineDownloadTest, ACancelledDownloadStopsAndKeepsTheOldEngine) {
    ASSERT_TRUE(server.started());
    const fs::path engine = home.write("Engines/xemu", "old engine");
    server.put("stall.AppImage", fakeAppImage());
    server.routes(R"({"/stall.AppImage":{"stall":true}})");
    listAsset("xemu-v1-x86_64.AppImage", server.url("/stall.AppImage"));
    // Far longer than the fixture's values, so a time-out cannot pass for the cancel.
    setup.timeouts = {20000, 20000, 60000};
    // The flag is already set when the download starts, so the test needs no second thread and no
    // timing.
    setup.cancelled = std::make_shared<std::atomic<bool>>(true);
    const EngineDownloadResult result = download(gitHubEntry());
    EXPECT_FALSE(result.installed);
    // The wording for a cancel is left open; it only must not blame the network.
    EXPECT_NE(result.message, kNetwork);
    EXPECT_EQ(contentsOf(engine), "old engine");
    EXPECT_EQ(leftovers(home.path(), ".tmp-"), std::vector<fs::path>{});
    EXPECT_EQ(leftovers(temporary.path(), "tolvane-dl-"), std::vector<fs::path>{});
}

TEST_F(EngineDownloadTest, AnUnwritableTargetFailsAndKeepsTheOldCore) {
    ASSERT_TRUE(server.started());
    const fs::path core = home.write("Cores/fake_libretro.so", "old core");
    // Root writes through permissions: the immutable flag stops it too.
    const bool immutable = ::geteuid() == 0;
    if (immutable) {
        // The flag on the folder stops files from being created, renamed or removed in it. If the
        // file system does not support it, the test ends here instead of reporting a wrong result.
        ASSERT_EQ(testing::runTool({"chattr", "+i", (home.path() / "Cores").string()}, home.path()), 0);
    } else {
        fs::permissions(home.path() / "Cores", fs::perms(0555));
    }
    const EngineDownloadResult result = download(coreEntry());
    // Undone before the checks, because the temporary folder could not be deleted while the flag
    // is set.
    if (immutable) testing::runTool({"chattr", "-i", (home.path() / "Cores").string()}, home.path());
    fs::permissions(home.path() / "Cores", fs::perms(0755));
    EXPECT_FALSE(result.installed);
    // The download itself succeeded, so the message speaks of installing, not of the network.
    EXPECT_EQ(result.message, "Failed to install fake_libretro.so.");
    EXPECT_EQ(contentsOf(core), "old core");
    EXPECT_EQ(leftovers(temporary.path(), "tolvane-dl-"), std::vector<fs::path>{});
}

TEST(DownloadPayloadTest, ThePayloadNameIsFixedWithTheAssetsKnownSuffix) {
    struct Case {
        const char* asset;
        const char* payload;
    };
    // Only a known ending survives, in lower case, so `.TAR.GZ` becomes `payload.tar.gz` and the
    // folders in `../../etc/cron.d/x.zip` disappear. An empty name is taken as a zip. An unknown
    // ending, or a name that is nothing but `.zip`, gives a bare `payload`.
    for (const Case& c :
         {Case{"xemu-v1-x86_64.AppImage", "payload.appimage"}, Case{"R-1.0-linux_x64.TAR.GZ", "payload.tar.gz"},
          Case{"../../etc/cron.d/x.zip", "payload.zip"}, Case{"", "payload.zip"}, Case{"core.so", "payload"},
          Case{".zip", "payload"}, Case{"a.7z", "payload.7z"}}) {
        SCOPED_TRACE(c.asset);
        EXPECT_EQ(payloadName(c.asset), c.payload);
    }
}

TEST(DownloadPayloadTest, TheFirstItemSearchSkipsHiddenItemsAndTellsFoldersFromFiles) {
    testing::TempDir dir;
    // Neither a hidden file nor a visible one inside a hidden folder may be found, so both kinds
    // are planted.
    dir.write("unpack/.hidden/a_libretro.so", "hidden");
    dir.write("unpack/.b_libretro.so", "hidden");
    dir.write("unpack/docs.SO/readme", "a folder named like a core");
    dir.write("unpack/bin/Core_libretro.SO", "core");
    // The ending is matched without regard to case, and `docs.SO` is passed over because a file
    // was asked for; the next line asks for a folder and gets it.
    EXPECT_EQ(findFirstItem(dir.path() / "unpack", "so", false), dir.path() / "unpack/bin/Core_libretro.SO");
    EXPECT_EQ(findFirstItem(dir.path() / "unpack", "so", true), dir.path() / "unpack/docs.SO");
    EXPECT_EQ(findFirstItem(dir.path() / "unpack", "appimage", false), std::nullopt);
    // A folder that does not exist gives no result rather than an exception.
    EXPECT_EQ(findFirstItem(dir.path() / "missing", "so", false), std::nullopt);
    dir.write("unpack/app/lib/RYUJINX", "program");
    // Returns the folder that holds the program, not the program itself, and matches `RYUJINX` to
    // `Ryujinx` regardless of case.
    EXPECT_EQ(findProgramFolder(dir.path() / "unpack", "Ryujinx"), dir.path() / "unpack/app/lib");
    EXPECT_EQ(findProgramFolder(dir.path() / "unpack", "Cemu"), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::emulation
