/*
 * Turns the current launch stage into a sentence, a progress value and an active flag. The
 * sentence comes from a visitor with one handler per stage, while the other two are looked up by
 * the stage's position in the variant.
 */
#include "core/catalogue/LaunchPhase.h"
#include "core/text/PlatformWording.h"

#include <array>

namespace tolvane::catalogue {
namespace {

// Merges several lambdas into one callable whose overloads std::visit picks from by stage type. A
// stage added without a handler therefore fails to compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14 builds the fuzz targets).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Progress and activity by the index of the stage's case.
constexpr std::array<double, 11> kProgress = {0, 0.12, 0.28, 0.42, 0.56, 0.68, 0.80, 0.92, 1.0, 0.85, 0};
// Entries follow the order of the variant in the header, and moving a stage there shifts its
// meaning here without a compile error. Stalled (index 9) stays active at 0.85, between
// LaunchingGame's 0.80 and WaitingGameWindow's 0.92, while Failed (index 10) drops to 0.
constexpr std::array<bool, 11> kActive = {false, true, true, true, true, true, true, true, false, true, false};

}  // namespace

std::string LaunchPhase::label() const {
    return std::visit(
        Overloaded{
            [](const Idle&) { return std::string("Ready"); },
            [](const Preflight& p) { return "Checking " + p.gameName + " & bottle\u2026"; },
            [](const PatchingSettings& p) { return "Applying calibrated visuals to " + p.gameName + "\u2026"; },
            [](const PatchingBottle&) {
                // The explicit std::string is needed because std::visit requires the same return
                // type from all handlers.
                return std::string(text::platformWordingOfFixedText("Syncing MetalFX & HUD into bottle\u2026"));
            },
            [](const BootingSteam&) { return std::string("Starting Steam quietly\u2026"); },
            [](const WaitingSteamReady&) { return std::string("Waiting for Steam IPC\u2026"); },
            [](const LaunchingGame& p) { return "Handing " + p.gameName + " to CrossOver\u2026"; },
            [](const WaitingGameWindow& p) { return "Bringing " + p.gameName + " window forward\u2026"; },
            [](const Running& p) { return p.gameName + " is running"; },
            [](const Stalled& p) { return "Attention needed: " + p.windowTitle; },
            [](const Failed& p) { return p.message; },
        },
        stage);
}

double LaunchPhase::progress() const { return kProgress[stage.index()]; }

bool LaunchPhase::isActive() const { return kActive[stage.index()]; }

}  // namespace tolvane::catalogue
