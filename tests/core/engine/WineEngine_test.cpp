/*
 * Checks the Wine engine without starting Wine: what it reports for a given machine, how it finds
 * a runtime and a toolkit folder, what preparation announces, and how launch, events and stop
 * answer while no process stands behind a run. Most tests hand the engine a ready-made
 * installation, so the result does not depend on the machine. The detection tests build small
 * folder trees or change environment variables, which they set back before checking results. Only
 * one test looks for a real Wine.
 */
#include "core/engine/WineEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/model/EngineError.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace tolvane::engine {
namespace {

using model::GraphicsBackendID;

// Builds a machine description in which only the architecture and Rosetta vary; the other values
// are fixed.
model::HostSnapshot host(model::CPUArchitecture architecture, bool rosetta) {
    model::HostSnapshot snapshot;
    snapshot.architecture = architecture;
    snapshot.model = "Test";
    snapshot.macOSVersion = "15.0.0";
    snapshot.memoryGB = 16;
    snapshot.rosettaInstalled = rosetta;
    return snapshot;
}

// Paths that exist nowhere: with an override, the engine never looks at the file system.
const WineInstallation kInstalled{"/nonexistent/wine", true, "/nonexistent/gptk"};
// Has a toolkit but no runtime, to show that the two are judged separately.
const WineInstallation kMissingRuntime{"", false, "/nonexistent/gptk"};

// One row of the table below: the installation and the machine go in, and the remaining fields are
// the expected report. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct CapabilityCase {
    const char* name;
    WineInstallation installation;
    model::CPUArchitecture architecture;
    bool rosetta;
    model::EngineReadiness readiness;
    std::vector<GraphicsBackendID> backends;
    bool requiresRosetta;
    bool hasD3DMetal;
};

class WineCapabilitiesTest : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(WineCapabilitiesTest, ReportsWhatTheRuntimeOffers) {
    const CapabilityCase& c = GetParam();
    WineEngine engine(c.installation);
    const model::EngineCapabilities capabilities = engine.capabilities(host(c.architecture, c.rosetta));
    EXPECT_EQ(capabilities.id, model::EngineID::wine);
    EXPECT_EQ(capabilities.readiness, c.readiness);
    EXPECT_EQ(capabilities.graphicsBackends, c.backends);
    EXPECT_EQ(capabilities.requiresRosetta, c.requiresRosetta);
    // Wine runs programs without a virtual machine, so this is false in every case and needs no
    // field in the table.
    EXPECT_FALSE(capabilities.requiresHypervisor);
    EXPECT_EQ(capabilities.hasD3DMetal, c.hasD3DMetal);
}

// Rosetta is a Mac's: an ARM64 machine here has no x86 translation to offer.
const auto kRosettaMissing = model::EngineReadiness::blocked(
    "x86 translation is not available on ARM64 Linux, so x86 Windows programs cannot run here");
// The same reason is expected again when preparation refuses to go on without a runtime.
const auto kNotInstalled = model::EngineReadiness::missingPayload("the Wine runtime is not installed");

// Readiness and the listed features are independent. Without Rosetta the ARM64 machine is blocked
// but still lists both backends and D3DMetal. The x86-64 machine is ready but loses dxmt and
// D3DMetal, although its installation names the same toolkit. Without a runtime, dxmt disappears
// while D3DMetal, which comes with the toolkit, stays.
INSTANTIATE_TEST_SUITE_P(Cases, WineCapabilitiesTest,
                         ::testing::Values(CapabilityCase{"Arm64WithRosetta",
                                                          kInstalled,
                                                          model::CPUArchitecture::arm64,
                                                          true,
                                                          model::EngineReadiness::ready(),
                                                          {GraphicsBackendID::dxmt, GraphicsBackendID::dxvk},
                                                          true,
                                                          true},
                                           CapabilityCase{"Arm64WithoutRosetta",
                                                          kInstalled,
                                                          model::CPUArchitecture::arm64,
                                                          false,
                                                          kRosettaMissing,
                                                          {GraphicsBackendID::dxmt, GraphicsBackendID::dxvk},
                                                          true,
                                                          true},
                                           CapabilityCase{"Intel",
                                                          kInstalled,
                                                          model::CPUArchitecture::x86_64,
                                                          false,
                                                          model::EngineReadiness::ready(),
                                                          {GraphicsBackendID::dxvk},
                                                          false,
                                                          false},
                                           CapabilityCase{"NoRuntimeWithToolkit",
                                                          kMissingRuntime,
                                                          model::CPUArchitecture::arm64,
                                                          true,
                                                          kNotInstalled,
                                                          {GraphicsBackendID::dxvk},
                                                          true,
                                                          true}),
                         [](const auto& info) { return info.param.name; });

// Sets the mode with chmod after writing, so the umask has no influence on it. The ASSERT needs a
// function that returns void, and on failure it leaves only this helper, not the test that called
// it.
void makeProgram(const testing::TempDir& dir, const std::string& relative, mode_t mode) {
    const auto path = dir.write(relative, "#!/bin/sh\n");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// The steps build on each other: each one adds a program to the same folders, so their order
// matters.
TEST(WineEngineDetectTest, FirstCandidateWithAnExecutableProgramWins) {
    testing::TempDir dir;
    const std::string first = (dir.path() / "first").string();
    const std::string second = (dir.path() / "second").string();
    const std::string missing = (dir.path() / "missing").string();
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);

    // When no candidate exists, the runtime path is empty and no toolkit is reported.
    EXPECT_EQ(WineEngine::detect({missing}, {}), (WineInstallation{"", false, std::nullopt}));
    // Without any program, the first folder that exists is still reported, but marked as having no
    // runtime. A toolkit only needs its folder to exist, so second is found there although it is
    // empty.
    EXPECT_EQ(WineEngine::detect({missing, first, second}, {missing, second}),
              (WineInstallation{first, false, second}));

    makeProgram(dir, "second/bin/wine", 0755);
    // A folder with a program now beats an earlier one without, even though both exist.
    EXPECT_EQ(WineEngine::detect({first, second}, {}), (WineInstallation{second, true, std::nullopt}));

    // A program that is not executable does not count; another one in the same folder does.
    makeProgram(dir, "first/bin/wine64", 0644);
    EXPECT_EQ(WineEngine::detect({first}, {}).hasRuntimeBinary, false);
    // wineserver alone is enough to make the folder a runtime. Both folders now qualify, so the
    // order of the candidates decides and first wins.
    makeProgram(dir, "first/bin/wineserver", 0755);
    EXPECT_EQ(WineEngine::detect({first, second}, {}), (WineInstallation{first, true, std::nullopt}));
}

TEST(WineEngineDetectTest, TildeIsTheHomeFolder) {
    testing::TempDir dir;
    const char* savedHome = std::getenv("HOME");
    // The text is copied because setenv() may invalidate the pointer that getenv() returned.
    const std::string previous = savedHome ? savedHome : "";
    setenv("HOME", dir.path().c_str(), 1);
    makeProgram(dir, "wine/bin/wine", 0755);
    // Covers the tilde both alone and before a path. It is expanded during detection, so HOME must
    // still point to the temporary folder here.
    const WineInstallation found = WineEngine::detect({"~/wine"}, {"~"});
    // HOME is set back before the check, so the tests that follow do not see the temporary folder.
    setenv("HOME", previous.c_str(), 1);
    EXPECT_EQ(found, (WineInstallation{dir.path().string() + "/wine", true, dir.path().string()}));
}

TEST(WineEngineDetectTest, CandidatesFollowTheDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    const auto runtime = WineEngine::runtimeCandidates();
    const auto toolkit = WineEngine::gptkCandidates();
    // With the variable unset, the candidates have to fall back to the default data folder.
    unsetenv("XDG_DATA_HOME");
    const auto fallback = WineEngine::runtimeCandidates();
    // Set again only if it was set before, because an empty variable is not the same as an unset
    // one. The lists were collected earlier, so the checks below do not depend on the environment
    // any more.
    if (saved) setenv("XDG_DATA_HOME", previous.c_str(), 1);
    // The program's own runtime comes before the system's in /usr, and detection takes the first
    // one that works.
    EXPECT_EQ(runtime, (std::vector<std::string>{"/data/home/Tolvane/Engines/wine", "/usr"}));
    EXPECT_EQ(toolkit, (std::vector<std::string>{"/data/home/Tolvane/Engines/gptk"}));
    // The fallback keeps its tilde; detect() expands it, as the test before this one shows.
    EXPECT_EQ(fallback.front(), "~/.local/share/Tolvane/Engines/wine");
}

// Debian's wine package installs /usr/bin/wine, which makes /usr a runtime folder.
TEST(WineEngineDetectTest, FindsTheDistributionWine) {
    // The result depends on the machine, so the test looks for the program itself before it
    // expects anything.
    if (access("/usr/bin/wine", X_OK) != 0) TOLVANE_SKIP_MISSING("/usr/bin/wine (wine)");
    EXPECT_EQ(WineEngine::detect({"/nonexistent/wine", "/usr"}, {}), (WineInstallation{"/usr", true, std::nullopt}));
}

// Each call makes a new random ID, so two profiles built here for the same bottle are not the same
// profile.
model::EngineProfile wineProfile(std::string bottlePath) {
    return {model::Uuid::random(), "Bottle", model::WineProfileConfig{std::move(bottlePath), {}}};
}

TEST(WineEnginePrepareTest, ReportsThreeStepsWithoutWriting) {
    testing::TempDir dir;
    const std::string bottle = (dir.path() / "bottle").string();
    WineEngine engine(kInstalled);
    // The variable hides the helper function of the same name from this point on, even in its own
    // initializer, so the call needs the full name.
    const auto host = tolvane::engine::host(model::CPUArchitecture::arm64, true);

    std::filesystem::create_directories(bottle);
    // Only the last step has a progress figure; the others are messages without one. The runtime
    // path exists nowhere and is still reported, because the engine relies on the installation it
    // was given.
    const std::vector<model::PreparationProgress> found = {
        {"checking the runtime at /nonexistent/wine", std::nullopt},
        {"bottle found", std::nullopt},
        {"preparation is complete for this phase", 1.0},
    };
    EXPECT_EQ(engine.prepare(wineProfile(bottle), host), found);

    const std::string absent = (dir.path() / "new-bottle").string();
    // Index 1 is the bottle step, the only one whose message depends on whether the folder exists.
    EXPECT_EQ(engine.prepare(wineProfile(absent), host)[1].message, "the bottle will be created at " + absent);
    // Preparation only announces the new bottle and must not create its folder.
    EXPECT_FALSE(std::filesystem::exists(absent));
}

// Runs the operation and returns the case of the EngineError it throws, with its text in
// description. Any other exception passes through and fails the test in the framework. If nothing
// is thrown, the failure is recorded and the returned case is only a filler, so a test that
// expects launchFailed still fails.
model::EngineError::Case failureOf(const std::function<void()>& operation, std::string& description) {
    try {
        operation();
    } catch (const model::EngineError& error) {
        description = error.description();
        return error.errorCase();
    }
    ADD_FAILURE() << "no error";
    return model::EngineError::Case::launchFailed;
}

TEST(WineEnginePrepareTest, RefusesOtherProfilesBeforeLookingForTheRuntime) {
    WineEngine engine(kMissingRuntime);
    const auto host = tolvane::engine::host(model::CPUArchitecture::arm64, true);
    std::string description;
    // This profile is wrong and the runtime is missing as well, so the case that comes back shows
    // which check runs first. The Wine profile further down passes the first check and fails on
    // the second.
    const model::EngineProfile vm{model::Uuid::random(), "VM", model::VMProfileConfig{"/disk.img", 4, 8192, 2048, {}}};
    EXPECT_EQ(failureOf([&] { engine.prepare(vm, host); }, description), model::EngineError::Case::invalidProfile);
    EXPECT_EQ(description, "invalid profile: this is not a Wine profile");
    EXPECT_EQ(failureOf([&] { engine.prepare(wineProfile("/b"), host); }, description),
              model::EngineError::Case::unavailable);
    EXPECT_EQ(description, "engine unavailable: the Wine runtime is not installed");
}

TEST(WineEngineRunTest, LaunchIsNotBuiltAndRunsHaveNoProcess) {
    WineEngine engine(kInstalled);
    std::string description;
    const model::LaunchRequest request{
        model::Uuid::random(), model::EngineTarget::steamApp(730), wineProfile("/b"), {}};
    EXPECT_EQ(failureOf([&] { engine.launch(request); }, description),
              model::EngineError::Case::notImplementedInThisPhase);
    const std::string work =
        "starting a program inside a bottle \u2014 the process-group and log-streaming work of phase 1";
    // The size is in bytes: the text has 88 characters, and the dash takes three bytes in UTF-8.
    // The check guards against a change to the wording or to the source encoding.
    EXPECT_EQ(work.size(), 90u);
    EXPECT_EQ(description, "not implemented yet: " + work);

    const model::RunHandle run{model::Uuid::random(), model::EngineID::wine, model::Uuid::random(), {}};
    // Asks twice for the same run to show that each call gives a new stream: one supervisor
    // message and then the end. A stream shared between the calls would have nothing left the
    // second time.
    for (int call = 0; call < 2; ++call) {
        const auto stream = engine.events(run, 7);
        const auto event = stream->next();
        // next() returns an empty value at the end of the stream, so this must hold before the
        // event is dereferenced.
        ASSERT_TRUE(event);
        EXPECT_EQ(*event, (model::EngineEvent{model::EngineEvent::Log{model::LogChannel::supervisor,
                                                                      {"this run has no process behind it yet"}}}));
        EXPECT_FALSE(stream->next());
    }
    // Even a forced stop reports a detached launcher, because there is no process that could be
    // ended.
    EXPECT_EQ(engine.stop(run, {model::StopMode::Force{}}),
              (model::TerminationReason{model::TerminationReason::LauncherDetached{}}));
}

}  // namespace
}  // namespace tolvane::engine
