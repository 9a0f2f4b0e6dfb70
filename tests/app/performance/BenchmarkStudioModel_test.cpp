/*
 * Drives the benchmark page's model through archived runs, scripted live runs and changes of host
 * facts, and reads back the texts, tints and rows it offers to the page. The report on show
 * decides most of them, and it may come from the archive or from the optimizer, so many tests
 * first arrange both sources and then check which one wins. Live runs finish asynchronously and
 * are awaited through the optimizer's reportChanged signal; the fixture's callback then puts them
 * into the archive.
 */
#include "app/performance/BenchmarkStudioModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include "app/diagnostics/DiagnosticsActions.h"
#include "app/host/MachineFacts.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/BenchmarkHistoryFile.h"
#include "app/performance/Histories.h"
#include "app/performance/LatestBenchmark.h"
#include "core/json/JsonReader.h"
#include "core/profile/ProfileEngine.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/performance/PageModelTesting.h"

namespace tolvane::app {
namespace {

using testing::mapTexts;

// The median is passed separately and is not worked out from the samples, so a test can have
// passes without a GPU figure or the reverse. Empty samples leave the report's optional field
// unset. The other figures are fixed, which lets tests compare exact texts.
model::BenchmarkReport report(double psi, std::vector<double> samples, std::optional<double> median,
                              const char* machine = "Framework Laptop 16") {
    model::BenchmarkReport result;
    result.cpuIntegerScore = 2'345'678;
    result.cpuFloatGFLOPs = 1.234;
    result.memoryGBps = 58.25;
    result.gpuGFLOPs = median;
    if (!samples.empty()) result.gpuSamples = std::move(samples);
    result.psi = psi;
    result.timestamp = std::chrono::system_clock::time_point(std::chrono::seconds(1'797'000'000));
    result.machineModel = machine;
    result.coreCount = 12;
    result.memoryBytes = 32ULL << 30;
    return result;
}

// The page's model over its own optimizer (a scripted runtime), archive, machine facts and support actions; a
// finished benchmark is archived as the application archives it.
class BenchmarkStudioModelTest : public ::testing::Test {
protected:
    BenchmarkStudioModelTest() {
        // The optimizer does not archive by itself in this fixture; without this callback a
        // finished run would be missing from the history rows and their count.
        optimizer.onBenchmarkCompleted = [this](const model::BenchmarkReport& finished, const model::GameProfile&) {
            histories.recordBenchmark(finished, statefiles::kBenchmarkHistoryLimit);
        };
    }

    // Called while the support member is being initialised, so what the lambdas use through this
    // must be declared before it. They read the optimizer and the archive when invoked, not when
    // they are made.
    diagnostics::DiagnosticsActions::Sources supportSources() {
        diagnostics::DiagnosticsActions::Sources sources;
        sources.latestBenchmark = [this] { return latestBenchmark(optimizer, histories); };
        sources.showBanner = [this](const QString& notice) { bannerNotice = notice; };
        return sources;
    }

    // Runs the scripted benchmark through the optimizer, as the page's button does.
    void finishBenchmark(BenchmarkStudioModel& shown, const model::BenchmarkReport& outcome) {
        // The profile is derived from the same report, so the report and the tiles built from the
        // profile belong together.
        runtime->benchmarkOutcome = {outcome, profile::makeProfile(outcome, std::nullopt)};
        // The spy has to exist before the run starts, or the signal could be missed and the wait
        // would last its full ten seconds.
        QSignalSpy reported(&optimizer, &optimize::OptimizerModel::reportChanged);
        shown.runBenchmark();
        ASSERT_TRUE(reported.wait(10000));
    }

    // Members are built in declaration order and destroyed in reverse. This one precedes the
    // optimizer, the runtime and library precede the optimizer that takes them, and the model
    // comes last because it takes four of the others.
    testing::NoStoredProfile noStoredProfile;
    SteamLibrary library;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    optimize::OptimizerModel optimizer{runtime, library};
    Histories histories;
    MachineFacts machine;
    QString bannerNotice;
    diagnostics::DiagnosticsActions support{supportSources()};
    BenchmarkStudioModel model{optimizer, histories, machine, support};
};

TEST_F(BenchmarkStudioModelTest, WithoutAnyReportEverySectionShowsItsEmptyForm) {
    EXPECT_FALSE(model.hasReport());
    EXPECT_EQ(mapTexts(model.metricCards(), "value"), QStringList({"—", "—", "—", "—"}));
    // Units stay visible beside the dashes; with no score to scale, the integer card uses
    // millions.
    EXPECT_EQ(mapTexts(model.metricCards(), "unit"), QStringList({"M ops/s", "GFLOP/s", "GB/s", "GFLOP/s"}));
    EXPECT_EQ(mapTexts(model.metricCards(), "detail"),
              QStringList({"Multi-core prime & hash sweep", "120 Hz gate ≥ 0.30 GFLOP/s", "120 Hz gate ≥ 20 GB/s",
                           "≥ 150 High · ≥ 60 Medium"}));
    EXPECT_EQ(model.psiText(), "Not measured");
    EXPECT_EQ(model.psiTint(), "secondary");
    EXPECT_EQ(model.psiFraction(), 0.0);
    EXPECT_TRUE(model.gpuBars().isEmpty());
    EXPECT_FALSE(model.showsGpuSummary());
    EXPECT_TRUE(model.profileTiles().isEmpty());
    EXPECT_EQ(model.historyCountText(), "0 saved");
}

TEST_F(BenchmarkStudioModelTest, ReportOnShowIsTheInspectedThenTheLatestThenTheNewestArchived) {
    // The optimizer has no report yet, so the archive decides, and its first entry counts as the
    // newest.
    histories.setBenchmarkHistory({report(0.3, {}, std::nullopt, "Newest"), report(0.5, {}, 60, "Older")});
    EXPECT_EQ(model.activeReport()->machineModel, "Newest");
    EXPECT_EQ(model.psiText(), "30%");

    // The finished run is archived first too.
    finishBenchmark(model, report(0.81, {100, 110, 120}, 110, "Latest"));
    EXPECT_EQ(model.activeReport()->machineModel, "Latest");
    ASSERT_EQ(histories.benchmarkCount(), 3);

    // The finished run took index 0 and moved the others down: Latest is 0, Newest 1 and Older 2.
    model.toggleHistoryRow(2);
    EXPECT_TRUE(model.isInspecting());
    EXPECT_EQ(model.activeReport()->machineModel, "Older");
    EXPECT_EQ(mapTexts(model.historyRows(), "selected"), QStringList({"false", "false", "true"}));
    EXPECT_TRUE(model.inspectionBanner().startsWith("Inspecting historical run from "));
    model.toggleHistoryRow(1);
    EXPECT_EQ(model.activeReport()->machineModel, "Newest");
    // Toggling the row already inspected ends the inspection, while toggling another row, as
    // above, switches to it.
    model.toggleHistoryRow(1);
    EXPECT_FALSE(model.isInspecting());
    EXPECT_EQ(model.activeReport()->machineModel, "Latest");
    // Index 7 is outside the three rows and must be ignored, leaving the latest run on show.
    model.toggleHistoryRow(7);
    EXPECT_FALSE(model.isInspecting());
}

TEST_F(BenchmarkStudioModelTest, AFinishedBenchmarkEndsTheInspection) {
    histories.setBenchmarkHistory({report(0.5, {}, std::nullopt, "Archived")});
    model.toggleHistoryRow(0);
    ASSERT_TRUE(model.isInspecting());
    runtime->benchmarkOutcome = {report(0.9, {}, std::nullopt, "Fresh"), {}};
    QSignalSpy reported(&optimizer, &optimize::OptimizerModel::reportChanged);
    // Started on the optimizer and not through the page's model, so the inspection has to end in
    // response to the finished run, wherever it was started.
    optimizer.runBenchmark();
    ASSERT_TRUE(reported.wait(10000));
    EXPECT_FALSE(model.isInspecting());
    EXPECT_EQ(model.activeReport()->machineModel, "Fresh");
}

TEST_F(BenchmarkStudioModelTest, IdenticalArchivedRunsAreBothSelected) {
    const model::BenchmarkReport twin = report(0.5, {}, std::nullopt);
    histories.setBenchmarkHistory({twin, twin, report(0.2, {}, std::nullopt)});
    // Selection follows the content of the report and not its index, so choosing row 1 also marks
    // its equal at row 0.
    model.toggleHistoryRow(1);
    EXPECT_EQ(mapTexts(model.historyRows(), "selected"), QStringList({"true", "true", "false"}));
}

TEST_F(BenchmarkStudioModelTest, MetricsIndexAndPassesComeFromTheReportOnShow) {
    finishBenchmark(model, report(0.699, {100, 110, 120}, 110));
    // 58.25 is exact in binary and a tie at one decimal; it goes to the even digit and prints
    // 58.2. 1.234 prints as 1.23.
    EXPECT_EQ(mapTexts(model.metricCards(), "value"), QStringList({"2.35", "1.23", "58.2", "110"}));
    EXPECT_EQ(mapTexts(model.metricCards(), "detail")[0], "12 performance cores");
    EXPECT_EQ(model.psiText(), "70%");
    EXPECT_EQ(model.psiTint(), "blue");
    EXPECT_EQ(mapTexts(model.gpuBars(), "label"), QStringList({"Pass 1", "Pass 2", "Pass 3"}));
    EXPECT_EQ(mapTexts(model.gpuBars(), "annotation"), QStringList({"100", "110", "120"}));
    EXPECT_EQ(model.gpuMedian().toDouble(), 110.0);
    EXPECT_EQ(model.gpuMedianChip(), "Median 110 GFLOP/s");
    EXPECT_EQ(model.gpuRangeText(), "100–120 GFLOP/s");
    EXPECT_EQ(model.gpuSpreadText(), "±20.0% spread");
    EXPECT_EQ(model.gpuSpreadTint(), "orange");
    // The axis must leave room above the tallest bar, which is 120 here.
    EXPECT_GT(model.gpuAxisMaximum(), 120.0);
}

TEST_F(BenchmarkStudioModelTest, ReportWithoutGpuFigureOrWithAZeroPassShowsNoSummary) {
    // The zero pass still gets its bar, but no spread can be formed from it, and the missing
    // median leaves the chip empty and the chart value an invalid QVariant.
    histories.setBenchmarkHistory({report(0.5, {0, 90}, std::nullopt)});
    EXPECT_EQ(mapTexts(model.metricCards(), "value")[3], "—");
    EXPECT_EQ(model.gpuBars().size(), 2);
    EXPECT_FALSE(model.showsGpuSummary());
    EXPECT_EQ(model.gpuMedianChip(), "");
    EXPECT_FALSE(model.gpuMedian().isValid());
    EXPECT_EQ(mapTexts(model.historyRows(), "gpu"), QStringList({"—"}));
}

TEST_F(BenchmarkStudioModelTest, InspectedRunShowsItsOwnDerivedProfileLines) {
    model::BenchmarkReport latest = report(0.9, {}, 200);
    finishBenchmark(model, latest);
    // Kept to show at the end that leaving the inspection restores exactly these values.
    const QStringList optimizerValues = mapTexts(model.profileTiles(), "value");
    ASSERT_EQ(optimizerValues.size(), 6);

    model::BenchmarkReport small = report(0.2, {}, std::nullopt, "Small");
    small.coreCount = 3;
    small.memoryBytes = 12'800ULL << 20;  // 12,800 MiB: 6 GiB of guest memory after the engine's halving
    // The latest run stays with the optimizer when the archive is set anew, so row 0 is the small
    // machine and returnToLatest still has a run to go back to.
    histories.setBenchmarkHistory({small});
    model.toggleHistoryRow(0);
    const model::GameProfile derived = profile::makeProfile(small, std::nullopt);
    EXPECT_EQ(mapTexts(model.profileTiles(), "label"),
              QStringList({"Virtual CPUs", "Guest memory", "Refresh rate", "Resolution", "Upscaling", "Quality"}));
    EXPECT_EQ(mapTexts(model.profileTiles(), "value")[0], "3");
    // Integer division drops a partial GiB, as the tile does.
    EXPECT_EQ(mapTexts(model.profileTiles(), "value")[1], QString::number(derived.guestMemoryMiB / 1024) + " GiB");
    EXPECT_EQ(model.profileNotes().size(), static_cast<qsizetype>(derived.notes.size()));
    model.returnToLatest();
    EXPECT_EQ(mapTexts(model.profileTiles(), "value"), optimizerValues);
}

TEST_F(BenchmarkStudioModelTest, HistoryRowsUseFixedFormatsAndAnUnclampedIndex) {
    // The two rows cover the extremes: 1.4 is not cut to 100%, and a NaN index shows a dash yet
    // still gets the lowest band's orange.
    histories.setBenchmarkHistory({report(1.4, {}, 151.6), report(std::nan(""), {}, std::nullopt)});
    const QVariantList rows = model.historyRows();
    EXPECT_EQ(mapTexts(rows, "gpu"), QStringList({"152 GFLOP/s", "—"}));
    EXPECT_EQ(mapTexts(rows, "memory"), QStringList({"58.2 GB/s", "58.2 GB/s"}));
    EXPECT_EQ(mapTexts(rows, "cpuFloat"), QStringList({"1.23 GF/s", "1.23 GF/s"}));
    EXPECT_EQ(mapTexts(rows, "psi"), QStringList({"140%", "—"}));
    EXPECT_EQ(mapTexts(rows, "psiTint"), QStringList({"green", "orange"}));
    EXPECT_EQ(model.historyCountText(), "2 saved");
}

TEST_F(BenchmarkStudioModelTest, HeroCardDescribesThisMachine) {
    model::HostSnapshot host;
    host.architecture = model::CPUArchitecture::x86_64;
    host.model = "ThinkPad X1";
    // On Linux this field carries the version that the subtitle prints after the word Linux.
    host.macOSVersion = "6.1.0";
    host.memoryGB = 16;
    host.hypervisorAvailable = true;
    machine.setHostSnapshot(host);
    // No GPU name is set yet, so the title is derived from the architecture; a name, once known,
    // replaces it further down.
    EXPECT_EQ(model.heroTitle(), "Intel / Discrete Linux GPU");
    EXPECT_EQ(model.heroSubtitle(), "ThinkPad X1 · Linux 6.1.0");
    EXPECT_EQ(mapTexts(model.capabilityChips(), "label"), QStringList({"x86_64", "16 GB RAM", "Hypervisor Available"}));
    // Rosetta exists on a Mac only: its absence here is no orange warning.
    EXPECT_EQ(mapTexts(model.capabilityChips(), "tint"), QStringList({"orange", "blue", "purple"}));

    host.architecture = model::CPUArchitecture::arm64;
    host.gpuHasUnifiedMemory = true;
    host.hypervisorAvailable = false;
    // The chips are read from the snapshot held by the machine facts, so a changed host shows up
    // only after it is set again.
    machine.setHostSnapshot(host);
    EXPECT_EQ(model.heroTitle(), "ARM64 Linux GPU");
    EXPECT_EQ(mapTexts(model.capabilityChips(), "label")[1], "16 GB Unified");
    EXPECT_EQ(mapTexts(model.capabilityChips(), "label"),
              QStringList({"ARM64 Linux", "16 GB Unified", "No Hypervisor"}));
    EXPECT_EQ(mapTexts(model.capabilityChips(), "tint")[2], "secondary");
    host.gpuName = "AMD Radeon 780M";
    machine.setHostSnapshot(host);
    EXPECT_EQ(model.heroTitle(), "AMD Radeon 780M");
}

TEST_F(BenchmarkStudioModelTest, ScorecardCopiesTheLatestRunNotTheInspectedOne) {
    model.copyScorecard();
    EXPECT_EQ(bannerNotice, "Run a benchmark first before exporting.");

    // The two runs differ in name and in GPU figure, so copying the inspected one by mistake would
    // show in both checks below.
    histories.setBenchmarkHistory({report(0.4, {}, std::nullopt, "Newest"), report(0.2, {}, 90, "Older")});
    model.toggleHistoryRow(1);
    model.copyScorecard();
    EXPECT_EQ(bannerNotice, "Benchmark scorecard JSON copied to clipboard.");
    const QString text = QGuiApplication::clipboard()->text();
    const auto copied = json::try_parse_json(text.toStdString());
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->get("machineModel")->as_str(), "Newest");
    // A figure that was not measured is left out of the JSON altogether, not written as null.
    EXPECT_EQ(copied->get("gpuGFLOPs"), nullptr);
    // The 1,797,000,000 seconds set by report(), written as UTC in ISO 8601 form.
    EXPECT_EQ(copied->get("timestamp")->as_str(), "2026-12-11T14:40:00Z");
    // Pretty-printed, keys sorted.
    EXPECT_TRUE(text.startsWith("{\n"));
    EXPECT_LT(text.indexOf("coreCount"), text.indexOf("cpuFloatGFLOPs"));
    EXPECT_LT(text.indexOf("memoryGBps"), text.indexOf("timestamp"));
}

}  // namespace
}  // namespace tolvane::app
