/*
 * Downloads an installer from a loopback server and checks what ends up in the download folder.
 * The fixture compiles a real Windows program to serve as the file's content, and the server
 * either sends it whole, cuts it short or redirects. The tests judge a run by three things
 * together: the returned path, the folder's entries and the number of requests the server saw. The
 * address rules are also checked on their own, without a server.
 */
#include "app/engine/SteamInstaller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "app/platform/network/DownloadAddress.h"
#include "app/settings/Defaults.h"
#include "core/exe/PeImage.h"
#include "tests/app/engine/ModelTestSupport.h"
#include "tests/app/support/OutsideAddresses.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;

class SteamInstallerTest : public ::testing::Test {
protected:
    // When the compiler is missing or fails, the program comes back empty and the size check stops
    // the test here, before its body runs.
    void SetUp() override {
        program_ = testsupport::buildWindowsProgram(compiler_);
        ASSERT_GT(program_.size(), 1024) << "x86_64-w64-mingw32-gcc is needed (gcc-mingw-w64-x86-64)";
    }
    // Gives bare file names, so results compare without the temporary path. Directory order is
    // unspecified, so exact comparisons suit a folder with at most one entry.
    std::vector<fs::path> folderEntries() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(downloads_.path())) names.push_back(entry.path().filename());
        return names;
    }

    // The compiler works in its own folder, because setup.c and setup.exe would otherwise show up
    // in folderEntries().
    testing::TempDir compiler_;
    testing::TempDir downloads_;
    QByteArray program_;
};

TEST_F(SteamInstallerTest, OnlyHttpsOrAllowedLoopbackHttp) {
    struct Case {
        const char* address;
        bool allowLoopback;
        bool allowed;
    };
    // The loopback flag loosens the rule for this machine only: http to another host stays refused
    // with it on. "127.0.0.1.example.com" starts like the loopback address but is an ordinary host
    // name, so comparing a prefix would wrongly let it through.
    const std::vector<Case> cases = {
        {"https://cdn.akamai.steamstatic.com/client/installer/SteamSetup.exe", false, true},
        {"http://cdn.akamai.steamstatic.com/client/installer/SteamSetup.exe", true, false},
        {"http://127.0.0.1:8000/SteamSetup.exe", false, false},
        {"http://127.0.0.1:8000/SteamSetup.exe", true, true},
        {"http://[::1]:8000/SteamSetup.exe", true, true},
        {"http://localhost/SteamSetup.exe", true, true},
        {"http://127.0.0.1.example.com/SteamSetup.exe", true, false},
        {"ftp://127.0.0.1/SteamSetup.exe", true, false},
        {"file:///tmp/SteamSetup.exe", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isAllowedDownloadAddress(QUrl(QString::fromLatin1(c.address)), c.allowLoopback), c.allowed)
            << c.address;
    }
    Defaults::remove(prefs::kSteamInstallerURL);
    EXPECT_EQ(SteamInstaller::configuredAddress(), QUrl(QString::fromLatin1(SteamInstaller::kDefaultAddress)));
    // A plain http mirror is ignored in favour of the default address, and the https one below is
    // taken.
    Defaults::write(prefs::kSteamInstallerURL, "http://mirror.example/SteamSetup.exe");
    EXPECT_EQ(SteamInstaller::configuredAddress(), QUrl(QString::fromLatin1(SteamInstaller::kDefaultAddress)));
    Defaults::write(prefs::kSteamInstallerURL, "https://mirror.example/client/installer/SteamSetup.exe");
    EXPECT_EQ(SteamInstaller::configuredAddress(), QUrl("https://mirror.example/client/installer/SteamSetup.exe"));
    tolvane::testing::pointOutsideAddressesNowhere();
}

TEST_F(SteamInstallerTest, ACutDownloadIsNeverInstalledAndTheNextAttemptDownloadsAgain) {
    LoopbackHttpServer server(program_);
    const SteamInstaller::Download download{server.url(), true, 10000};
    const fs::path installer = downloads_.path() / "SteamSetup.exe";

    // Without a Content-Length, the closing connection looks like a normal end of the body, so
    // that cut shows only in the content. The redirect leads to plain http off this machine, which
    // the loopback permission does not cover.
    for (const auto answer : {LoopbackHttpServer::Answer::cutWithLength, LoopbackHttpServer::Answer::cutWithoutLength,
                              LoopbackHttpServer::Answer::redirectElsewhere}) {
        server.setAnswer(answer);
        EXPECT_EQ(SteamInstaller::ensure(downloads_.path(), download), std::nullopt);
        EXPECT_FALSE(fs::exists(installer));
        EXPECT_TRUE(folderEntries().empty()) << "a partial download was left behind";
    }
    // Qt may send a request again when a connection closes early, so requests are counted as "more than".
    EXPECT_GE(server.requests(), 3);

    int before = server.requests();
    server.setAnswer(LoopbackHttpServer::Answer::whole);
    EXPECT_EQ(SteamInstaller::ensure(downloads_.path(), download), installer);
    EXPECT_GT(server.requests(), before);
    EXPECT_EQ(QByteArray::fromStdString(testing::readFile(installer)), program_);
    // The installer is the sole entry, so the finished download left no temporary file beside it.
    EXPECT_EQ(folderEntries(), std::vector<fs::path>{"SteamSetup.exe"});

    // A whole installer already there is used without a download.
    before = server.requests();
    EXPECT_EQ(SteamInstaller::ensure(downloads_.path(), download), installer);
    EXPECT_EQ(server.requests(), before);

    // A cut file left there (by an older version, or a crash) is replaced, never run.
    downloads_.write("SteamSetup.exe", program_.left(program_.size() / 3).toStdString());
    // A third of the program now sits under the final name, so the file's existence alone must not
    // count as an installer. The count in "before" is still current, because the call above made
    // no request.
    EXPECT_EQ(SteamInstaller::ensure(downloads_.path(), download), installer);
    EXPECT_GT(server.requests(), before);
    EXPECT_TRUE(exe::isWholePeImage(installer));
}

TEST_F(SteamInstallerTest, PlainHttpIsRefusedUnlessLoopbackIsAllowed) {
    LoopbackHttpServer server(program_);
    // The server would answer with the whole file, so the refusal comes from the address. Zero
    // requests show that it happens before anything is sent.
    EXPECT_EQ(SteamInstaller::ensure(downloads_.path(), {server.url(), false, 10000}), std::nullopt);
    EXPECT_EQ(server.requests(), 0);
}

}  // namespace
}  // namespace tolvane::app
