#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/OutputFile.h"
#include "app/platform/process/ProcessTable.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "tests/app/support/AppTestingNamespace.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

// What the tests that run Debian's Wine share: the tool check, a program run to its end and a virtual X server.
namespace tolvane::app::testing {

// A tiny Win32 program with a "Tiny Game" window that closes itself after three minutes; built with mingw-w64.
inline constexpr char kTinyGameSource[] = R"(#include <windows.h>
static LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) { DestroyWindow(h); return 0; }
    if (m == WM_DESTROY) { PostQuitMessage(0); return 0; }
    return DefWindowProcA(h, m, w, l);
}
int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    WNDCLASSA wc = {0};
    wc.lpfnWndProc = WndProc; wc.hInstance = inst; wc.lpszClassName = "TinyGameClass";
    RegisterClassA(&wc);
    HWND h = CreateWindowA("TinyGameClass", "Tiny Game", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, inst, 0);
    ShowWindow(h, show);
    SetTimer(h, 1, 180000, 0);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0) { TranslateMessage(&msg); DispatchMessageA(&msg); }
    return 0;
}
)";

// A Windows program that writes what it was started with (its prefix and MangoHud's variables) to C:\probe.txt.
inline constexpr char kEnvironmentProbeSource[] = R"probe(#include <windows.h>
#include <stdio.h>
static void put(FILE* out, const char* name) {
    char value[4096];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    fprintf(out, "%s=%s\n", name, length > 0 && length < sizeof value ? value : "(unset)");
}
int main(void) {
    FILE* out = fopen("C:\\probe.txt", "wb");
    if (!out) return 2;
    put(out, "WINEPREFIX");
    put(out, "MANGOHUD");
    put(out, "MANGOHUD_CONFIG");
    return fclose(out) == 0 ? 0 : 3;
}
)probe";

inline bool onPath(const char* program) {
    return tolvane::testing::runTool({"which", program}, std::filesystem::current_path()) == 0;
}

// Runs a program to its end with the given environment; its exit status, or -1.
inline int runToEnd(const std::string& program, const std::vector<std::string>& arguments,
                    std::map<std::string, std::string> environment, std::chrono::seconds timeout) {
    auto& children = platform::ChildProcesses::shared();
    const auto child = children.spawn({program, arguments, std::move(environment), -1});
    if (!child.started()) return -1;
    return children.waitForExit(child.pid, timeout).value_or(-1);
}

// Two bottles of the bottles tool in its bottles folder: "Alpha", sorting first, made by the tool, and "Steam", a
// copy of it that holds Steam. One wineboot is enough to tell the bottles and their processes apart.
inline ::testing::AssertionResult madeAlphaAndSteamBottles(const std::filesystem::path& bottles) {
    const whisky::Whisky tool(whisky::wineBottlesTool());
    const std::optional<whisky::ToolRun> made = tool.runToEnd({"create", "Alpha"}, 120);
    if (!made || !made->succeeded()) {
        return ::testing::AssertionFailure() << (made ? made->output.toStdString() : "the tool did not run");
    }
    namespace fs = std::filesystem;
    fs::copy(bottles / "Alpha", bottles / "Steam", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path steam = bottles / "Steam/drive_c/Program Files (x86)/Steam/Steam.exe";
    fs::create_directories(steam.parent_path());
    std::ofstream(steam, std::ios::binary) << "MZ";
    return ::testing::AssertionSuccess();
}

// A virtual X server on a free display, ended with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& folder) {
        using namespace std::chrono_literals;
        const auto output = platform::OutputFile::createFresh(folder / "display");
        const auto child = platform::ChildProcesses::shared().spawn(
            {"Xvfb",
             {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
             {{"PATH", "/usr/bin:/bin"}},
             output ? output->descriptor() : -1});
        pid_ = child.pid;
        for (int i = 0; i < 200 && child.started(); ++i, std::this_thread::sleep_for(50ms)) {
            // The display number arrives as a line of digits (warnings may share the output).
            std::istringstream lines(tolvane::testing::readFile(folder / "display"));
            for (std::string line; std::getline(lines, line) && name_.empty();) {
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) name_ = ":" + line;
            }
            if (!name_.empty()) break;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            platform::sendTermination(pid_);
            platform::ChildProcesses::shared().waitForExit(pid_, std::chrono::seconds(5));
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    std::int32_t pid_ = 0;
    std::string name_;
};

}  // namespace tolvane::app::testing
