/*
 * Presents benchmark results to the page as finished texts, tints and maps, worked out at each
 * read from the optimizer, the histories and the machine facts. The user's choice of an older run
 * is held in inspected_; activeReport() and shownProfile() look there first, and the cards, index,
 * GPU figures, tiles and notes all go through those two. Whenever a source or the choice changes,
 * changed() is emitted and the values are to be read again. Starting a benchmark and exporting are
 * passed on to the optimizer and the diagnostics actions.
 */
#include "app/performance/BenchmarkStudioModel.h"

#include <algorithm>

#include "app/diagnostics/DiagnosticsActions.h"
#include "app/host/MachineFacts.h"
#include "app/optimize/OptimizerModel.h"
#include "app/optimize/ProfileLines.h"
#include "app/performance/BenchmarkFigures.h"
#include "app/performance/Histories.h"
#include "app/text/LocaleTexts.h"
#include "core/profile/ProfileEngine.h"
#include "core/text/DecimalNumber.h"
#include "core/text/FixedNotation.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

using text::fixedNotation;

// Drops fractions of a millisecond; the resulting date and time is in local time.
QDateTime momentOf(const model::Timestamp& timestamp) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(timestamp.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

// The map's keys are what the views look up, so renaming one here means renaming it there. The
// symbol is read as Latin-1, which suits plain ASCII names only.
QVariantMap chip(const char* symbol, const QString& label, Tint tint) {
    return {{QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("label"), label},
            {QStringLiteral("tint"), tintText(tint)}};
}

// The title comes as a string view, which need not end in a null character, so its length is
// passed along. Value, unit and detail are read as UTF-8, which the dash and the "≥" sign need.
QVariantMap card(std::string_view title, const char* symbol, Tint tint, const std::string& value,
                 const std::string& unit, const std::string& detail) {
    return {{QStringLiteral("title"), QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()))},
            {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("tint"), tintText(tint)},
            {QStringLiteral("value"), QString::fromStdString(value)},
            {QStringLiteral("unit"), QString::fromStdString(unit)},
            {QStringLiteral("detail"), QString::fromStdString(detail)}};
}

}  // namespace

// The four collaborators are kept as references, so they must outlive this model.
BenchmarkStudioModel::BenchmarkStudioModel(optimize::OptimizerModel& optimizer, const Histories& histories,
                                           const MachineFacts& machine, diagnostics::DiagnosticsActions& support,
                                           QObject* parent)
    : QObject(parent), optimizer_(optimizer), histories_(histories), machine_(machine), support_(support) {
    // A finished benchmark brings the page back to the latest run.
    connect(&optimizer_, &optimize::OptimizerModel::reportChanged, this, [this] {
        // Cleared directly and not through setInspected(), which stays silent when nothing was
        // inspected; the new report has to be announced in that case too.
        inspected_.reset();
        emit changed();
    });
    // These signals share one type, so one loop can forward them all. They leave inspected_ alone:
    // a new status message must not close the run the user is looking at.
    for (const auto signal : {&optimize::OptimizerModel::profileChanged, &optimize::OptimizerModel::stateChanged,
                              &optimize::OptimizerModel::messageChanged}) {
        connect(&optimizer_, signal, this, &BenchmarkStudioModel::changed);
    }
    // A changed history does not end an inspection either. inspected_ is a copy, so it stays valid
    // even if its entry has left the history.
    connect(&histories_, &Histories::benchmarkHistoryChanged, this, &BenchmarkStudioModel::changed);
    connect(&machine_, &MachineFacts::hostSnapshotChanged, this, &BenchmarkStudioModel::changed);
}

// The order decides what the page shows: the run picked by the user, then the optimizer's current
// report, then the first history entry, which is the latest. With none of them the result is
// empty, and the readers below fall back to dashes, zeros or empty lists.
std::optional<model::BenchmarkReport> BenchmarkStudioModel::activeReport() const {
    if (inspected_) return inspected_;
    if (optimizer_.report()) return optimizer_.report();
    const auto& history = histories_.benchmarkHistory();
    if (!history.empty()) return history.front();
    return std::nullopt;
}

std::optional<model::GameProfile> BenchmarkStudioModel::shownProfile() const {
    // The optimizer's profile belongs to its own run, so an inspected run gets a profile made from
    // its own report.
    if (inspected_) return profile::makeProfile(*inspected_, std::nullopt);
    // There is no fall back to the history here, unlike in activeReport(): the cards can show a
    // saved run while the tiles and notes are still empty.
    return optimizer_.profile();
}

QString BenchmarkStudioModel::heroTitle() const {
    const model::HostSnapshot& host = machine_.hostSnapshot();
    if (host.gpuName) return QString::fromStdString(*host.gpuName);
    // Without a GPU name the title is chosen by architecture alone: x86_64 gets the first wording,
    // anything else the second. Both go through platformWording(), as the subtitle's system name
    // does.
    return host.architecture == model::CPUArchitecture::x86_64
               ? QString::fromStdString(text::platformWording("Intel / Discrete Mac GPU"))
               : QString::fromStdString(text::platformWording("Apple Silicon GPU"));
}

QString BenchmarkStudioModel::heroSubtitle() const {
    const model::HostSnapshot& host = machine_.hostSnapshot();
    return QString::fromStdString(host.model) + QString::fromStdString(text::platformWording(" · macOS ")) +
           QString::fromStdString(host.macOSVersion);
}

QVariantList BenchmarkStudioModel::capabilityChips() const {
    const model::HostSnapshot& host = machine_.hostSnapshot();
    const bool arm = host.architecture == model::CPUArchitecture::arm64;
    // The suffix tells memory shared with the GPU from ordinary memory: 16 reads "16 GB Unified"
    // or "16 GB RAM".
    const QString memory = QString::fromStdString(text::formatInteger(host.memoryGB)) +
                           (host.gpuHasUnifiedMemory ? QStringLiteral(" GB Unified") : QStringLiteral(" GB RAM"));
    QVariantList chips{
        chip("cpu",
             arm ? QString::fromStdString(text::platformWording("Apple Silicon (arm64)")) : QStringLiteral("x86_64"),
             arm ? Tint::green : Tint::orange),
        chip("memorychip", memory, Tint::blue),
    };
#ifdef __APPLE__
    // Rosetta exists on a Mac only: elsewhere its absence is no warning.
    chips.append(host.rosettaInstalled ? chip("checkmark.circle.fill", QStringLiteral("Rosetta 2 Ready"), Tint::green)
                                       : chip("xmark.circle", QStringLiteral("Rosetta 2 Missing"), Tint::orange));
#endif
    // A missing hypervisor gets the neutral secondary tint, not the orange used for a missing
    // Rosetta.
    chips.append(host.hypervisorAvailable
                     ? chip("checkmark.circle.fill", QStringLiteral("Hypervisor Available"), Tint::purple)
                     : chip("xmark.circle", QStringLiteral("No Hypervisor"), Tint::secondary));
    return chips;
}

bool BenchmarkStudioModel::isMeasuring() const { return optimizer_.state().isMeasuring(); }

QString BenchmarkStudioModel::statusMessage() const { return QString::fromStdString(optimizer_.message()); }

// Empty while no older run is inspected, so the text also tells whether an inspection is going on.
QString BenchmarkStudioModel::inspectionBanner() const {
    if (!inspected_) return {};
    return QStringLiteral("Inspecting historical run from ") +
           abbreviatedDateShortTime(momentOf(inspected_->timestamp));
}

QVariantList BenchmarkStudioModel::metricCards() const {
    const auto report = activeReport();
    // A missing report is passed on as a missing score, so that formatIntegerScore() supplies the
    // dash and its unit.
    const auto score = performance::formatIntegerScore(report ? std::optional(report->cpuIntegerScore) : std::nullopt);
    const std::string integerDetail =
        report ? text::formatInteger(report->coreCount) + " performance cores" : "Multi-core prime & hash sweep";
    // The gate texts are built from the profile engine's own thresholds, so they follow when those
    // change. The GPU card's limits are fixed text and have to be kept in step by hand.
    const auto gates = profile::kHeadroomThresholds;
    // The GPU figure is optional within a report, so the dash stands both for no report and for a
    // report without a GPU result.
    const std::string gpu = report && report->gpuGFLOPs ? fixedNotation(*report->gpuGFLOPs, 0) : "—";
    return {
        card("CPU Integer", "number", Tint::indigo, score.value, score.unit, integerDetail),
        card("CPU Float", "function", Tint::blue, report ? fixedNotation(report->cpuFloatGFLOPs, 2) : "—", "GFLOP/s",
             "120 Hz gate ≥ " + fixedNotation(gates.floatGFLOPs, 2) + " GFLOP/s"),
        card(text::platformWordingOfFixedText("Unified Memory"), "memorychip", Tint::teal,
             report ? fixedNotation(report->memoryGBps, 1) : "—", "GB/s",
             "120 Hz gate ≥ " + fixedNotation(gates.memoryGBps, 0) + " GB/s"),
        card(text::platformWordingOfFixedText("Metal GPU (Median)"), "square.3.layers.3d", Tint::purple, gpu, "GFLOP/s",
             "≥ 150 High · ≥ 60 Medium"),
    };
}

// Text, tint and fraction all come from psiCardReading(), so they agree with each other: an index
// of 1.3 reads "100%", is green and fills the whole gauge.
QString BenchmarkStudioModel::psiText() const {
    const auto report = activeReport();
    if (!report) return QStringLiteral("Not measured");
    return QString::fromStdString(performance::psiCardReading(report->psi).text);
}

QString BenchmarkStudioModel::psiTint() const {
    const auto report = activeReport();
    return tintText(report ? performance::psiCardReading(report->psi).tint : Tint::secondary);
}

// Zero without a report, the same as for a measured index of 0; psiText() tells the two apart.
double BenchmarkStudioModel::psiFraction() const {
    const auto report = activeReport();
    return report ? performance::psiCardReading(report->psi).fraction : 0.0;
}

// Returns a copy; a report without GPU passes and no report at all both give an empty list, so
// callers need no separate test.
std::vector<double> BenchmarkStudioModel::gpuSamples() const {
    const auto report = activeReport();
    if (!report || !report->gpuSamples) return {};
    return *report->gpuSamples;
}

QVariantList BenchmarkStudioModel::gpuBars() const {
    QVariantList bars;
    const std::vector<double> samples = gpuSamples();
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // Passes are counted from 1 for the reader: index 0 becomes "Pass 1". The value stays
        // unrounded for the bar's height, and only the annotation is rounded.
        bars.append(
            QVariantMap{{QStringLiteral("label"), QStringLiteral("Pass ") + QString::number(index + 1)},
                        {QStringLiteral("value"), samples[index]},
                        {QStringLiteral("annotation"), QString::fromStdString(fixedNotation(samples[index], 0))}});
    }
    return bars;
}

// An invalid variant means that there is no median to draw, which a plain 0 could not express.
QVariant BenchmarkStudioModel::gpuMedian() const {
    const auto report = activeReport();
    if (!report || !report->gpuGFLOPs) return {};
    return *report->gpuGFLOPs;
}

double BenchmarkStudioModel::gpuAxisMaximum() const {
    // Room above the tallest bar (or the median rule) for its annotation.
    double highest = 0;
    for (const double sample : gpuSamples()) {
        // A single infinite pass would leave the axis without a usable scale, so values that are
        // not finite are left out.
        if (std::isfinite(sample)) highest = std::max(highest, sample);
    }
    const QVariant median = gpuMedian();
    // The median is stored apart from the passes, so it can be present without them or lie above
    // them and has to be compared as well.
    if (median.isValid() && std::isfinite(median.toDouble())) highest = std::max(highest, median.toDouble());
    // A highest value of 200 gives an axis up to about 230. With nothing above zero the axis ends
    // at 1, so that it never has zero length.
    return highest > 0 ? highest * 1.15 : 1.0;
}

// Follows gpuSpread(), which needs at least one pass and a slowest pass above 0: passes of 0 and
// 120 show no summary.
bool BenchmarkStudioModel::showsGpuSummary() const { return performance::gpuSpread(gpuSamples()).has_value(); }

QString BenchmarkStudioModel::gpuMedianChip() const {
    const QVariant median = gpuMedian();
    // The chip is part of the summary, so a median alone is not enough; it stays empty when the
    // spread cannot be worked out.
    if (!showsGpuSummary() || !median.isValid()) return {};
    return QString::fromStdString("Median " + fixedNotation(median.toDouble(), 0) + " GFLOP/s");
}

QString BenchmarkStudioModel::gpuRangeText() const {
    const auto spread = performance::gpuSpread(gpuSamples());
    return spread ? QString::fromStdString(spread->rangeText) : QString();
}

QString BenchmarkStudioModel::gpuSpreadText() const {
    const auto spread = performance::gpuSpread(gpuSamples());
    return spread ? QString::fromStdString(spread->spreadText) : QString();
}

// Range, spread and tint each work out the spread again from the same passes; without one, the
// texts are empty and the tint is secondary.
QString BenchmarkStudioModel::gpuSpreadTint() const {
    const auto spread = performance::gpuSpread(gpuSamples());
    return tintText(spread ? spread->tint : Tint::secondary);
}

QVariantList BenchmarkStudioModel::profileTiles() const {
    const auto profile = shownProfile();
    if (!profile) return {};
    // The optimizer's own lines describe its current profile, so they are used only when no older
    // run is inspected. If they are empty, or a run is inspected, the lines are built from the
    // shown profile.
    const auto lines = !inspected_ && !optimizer_.profileLines().empty() ? optimizer_.profileLines()
                                                                         : optimize::profileLines(*profile);
    QVariantList tiles;
    for (const auto& [label, value] : lines) {
        tiles.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(label)},
                                 {QStringLiteral("value"), QString::fromStdString(value)}});
    }
    return tiles;
}

QStringList BenchmarkStudioModel::profileNotes() const {
    const auto profile = shownProfile();
    QStringList notes;
    if (!profile) return notes;
    for (const std::string& note : profile->notes) notes.append(QString::fromStdString(note));
    return notes;
}

// The rows keep the order of the history, because toggleHistoryRow() takes a row's position as an
// index into that same list.
QVariantList BenchmarkStudioModel::historyRows() const {
    QVariantList rows;
    for (const model::BenchmarkReport& report : histories_.benchmarkHistory()) {
        // The index is not clamped here, unlike on the card: 1.25 reads "125%". A row is selected
        // when its whole report equals the inspected one, so equal entries are marked together,
        // and no row is marked without an inspection.
        rows.append(QVariantMap{
            {QStringLiteral("date"), abbreviatedDateShortTime(momentOf(report.timestamp))},
            {QStringLiteral("machine"), QString::fromStdString(report.machineModel)},
            {QStringLiteral("gpu"), report.gpuGFLOPs
                                        ? QString::fromStdString(fixedNotation(*report.gpuGFLOPs, 0) + " GFLOP/s")
                                        : QStringLiteral("—")},
            {QStringLiteral("memory"), QString::fromStdString(fixedNotation(report.memoryGBps, 1) + " GB/s")},
            {QStringLiteral("cpuFloat"), QString::fromStdString(fixedNotation(report.cpuFloatGFLOPs, 2) + " GF/s")},
            {QStringLiteral("psi"), QString::fromStdString(performance::psiHistoryPercent(report.psi))},
            {QStringLiteral("psiTint"), tintText(performance::psiBand(report.psi))},
            {QStringLiteral("selected"), inspected_ == report},
        });
    }
    return rows;
}

QString BenchmarkStudioModel::historyCountText() const {
    return QString::fromStdString(text::formatInteger(histories_.benchmarkCount()) + " saved");
}

void BenchmarkStudioModel::runBenchmark() {
    // Leaves the older run at once, so that the page does not keep showing it while the new
    // measurement runs.
    setInspected(std::nullopt);
    optimizer_.runBenchmark();
}

void BenchmarkStudioModel::copyScorecard() { support_.exportBenchmarkJSON(); }

void BenchmarkStudioModel::returnToLatest() { setInspected(std::nullopt); }

void BenchmarkStudioModel::toggleHistoryRow(int row) {
    const auto& history = histories_.benchmarkHistory();
    // The negative test has to come before the cast, which would turn -1 into a huge index. A row
    // beyond the end, as from a view that still shows a longer history, is ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= history.size()) return;
    const model::BenchmarkReport& report = history[static_cast<std::size_t>(row)];
    // Choosing the inspected row again ends the inspection; any other row replaces it. The report
    // is copied here, since the reference points into the history's list.
    setInspected(inspected_ == report ? std::nullopt : std::optional(report));
}

void BenchmarkStudioModel::setInspected(std::optional<model::BenchmarkReport> report) {
    // Setting the same value again sends no signal, which spares the views a needless refresh, for
    // instance when returning to the latest run while it is already shown.
    if (inspected_ == report) return;
    inspected_ = std::move(report);
    emit changed();
}

}  // namespace tolvane::app
