#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/process/ProcessTable.h"
#include "app/settings/PreferenceKeys.h"
#include "tests/app/support/OutsideAddresses.h"

// What a quit of the real program is measured and checked against: a Steam that never answers a launch, artwork
// hosts that accept and never answer, and the processes the program leaves behind.
namespace tolvane::testing {

// The processes started with this home folder, the test itself left out: the program's and everything it started.
inline std::vector<app::platform::ProcessEntry> processesOfHome(const std::filesystem::path& home) {
    std::vector<app::platform::ProcessEntry> found;
    for (const auto& process : app::platform::scanProcesses().value_or(std::vector<app::platform::ProcessEntry>{})) {
        if (process.pid == app::platform::currentProcessID()) continue;
        const auto environment = app::platform::processEnvironment(process.pid, {"HOME"});
        if (const auto variable = environment.find("HOME"); variable != environment.end() && variable->second == home)
            found.push_back(process);
    }
    return found;
}

inline void writeQuitSceneFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A CrossOver tree whose Wine starts a Steam that never gets ready, and a bottle with one installed game.
inline void writeSteamThatNeverAnswers(const std::filesystem::path& home) {
    writeQuitSceneFile(home / "cx/cxoffice/bin/wine", "#!/bin/sh\nsleep 600\n");
    std::filesystem::permissions(home / "cx/cxoffice/bin/wine", std::filesystem::perms::owner_all);
    const std::filesystem::path steam = home / "cx/bottles/Quit/drive_c/Program Files (x86)/Steam";
    writeQuitSceneFile(home / "cx/bottles/Quit/cxbottle.conf", "[EnvironmentVariables]\n");
    writeQuitSceneFile(steam / "steam.exe", "MZ");
    writeQuitSceneFile(steam / "steamapps/appmanifest_4242.acf",
                       "\"AppState\"\n{\n\t\"appid\"\t\"4242\"\n\t\"name\"\t\"Quit Game\"\n\t\"StateFlags\"\t\"4\"\n"
                       "\t\"installdir\"\t\"Quit Game\"\n}\n");
    writeQuitSceneFile(steam / "steamapps/common/Quit Game/QuitGame.exe", "MZ");
}

// One line of a preferences file.
inline std::string preferenceLine(const app::prefs::TextKey& key, const std::string& value) {
    return std::string(key.name) + "=" + value + "\n";
}

// Accepts every connection and never answers, until it goes.
class SilentServer {
public:
    SilentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 64) != 0) return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (true) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;
                held_.push_back(connection);
                ++accepted_;
            }
        });
    }
    ~SilentServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable()) thread_.join();
        for (const int connection : held_) ::close(connection);
    }
    int port() const { return port_; }
    int accepted() const { return accepted_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// A preferences file with every outside address pointed as the tests point them (the artwork hosts at
// `artworkHost`), CrossOver looked for in the home's own tree, then the lines of `more`.
inline std::string quitScenePreferences(const std::filesystem::path& home, const std::string& artworkHost,
                                        const std::string& more) {
    return outsideAddressesPreferences(
        QString::fromStdString(artworkHost),
        preferenceLine(app::prefs::kCrossOverRoot, (home / "cx/cxoffice").string()) + more);
}

// The artwork hosts at `artworkHost`; every other outside address stays as the program has it, its name never
// resolved on the silent network.
inline std::string silentNetworkPreferences(const std::filesystem::path& home, const std::string& artworkHost) {
    std::string text = "[General]\n" + preferenceLine(app::prefs::kCrossOverRoot, (home / "cx/cxoffice").string());
    for (const auto* key : {&app::prefs::kSteamArtworkImageHostA, &app::prefs::kSteamArtworkImageHostB,
                            &app::prefs::kSteamArtworkStoreHost}) {
        text += preferenceLine(*key, artworkHost);
    }
    return text;
}

}  // namespace tolvane::testing
