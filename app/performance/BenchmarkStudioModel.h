#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"

namespace tolvane::app {

class Histories;
class MachineFacts;
namespace diagnostics {
class DiagnosticsActions;
}
namespace optimize {
class OptimizerModel;
}

// The benchmark studio page's model: the run on show (an inspected archived run, else the optimizer's latest,
// else the newest archived run) with its metric cards, performance index, GPU passes and derived profile, the
// machine's hero card, and the archived runs. Its one state is the inspected run, which a new optimizer report
// ends. Built by the route with the page.
class BenchmarkStudioModel : public QObject {
    Q_OBJECT
    // Hero card.
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY changed)
    // One map a chip: {symbol, label, tint}.
    Q_PROPERTY(QVariantList capabilityChips READ capabilityChips NOTIFY changed)
    Q_PROPERTY(bool isMeasuring READ isMeasuring NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool canCopyScorecard READ hasReport NOTIFY changed)
    // Inspection of an archived run.
    Q_PROPERTY(bool isInspecting READ isInspecting NOTIFY changed)
    Q_PROPERTY(QString inspectionBanner READ inspectionBanner NOTIFY changed)
    // Metrics and index. One map a card: {title, symbol, tint, value, unit, detail}.
    Q_PROPERTY(QVariantList metricCards READ metricCards NOTIFY changed)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    Q_PROPERTY(QString psiText READ psiText NOTIFY changed)
    Q_PROPERTY(QString psiTint READ psiTint NOTIFY changed)
    Q_PROPERTY(double psiFraction READ psiFraction NOTIFY changed)
    // GPU passes. One map a bar: {label, value, annotation}; the median is null when the report has none.
    Q_PROPERTY(QVariantList gpuBars READ gpuBars NOTIFY changed)
    Q_PROPERTY(QVariant gpuMedian READ gpuMedian NOTIFY changed)
    Q_PROPERTY(double gpuAxisMaximum READ gpuAxisMaximum NOTIFY changed)
    Q_PROPERTY(bool showsGpuSummary READ showsGpuSummary NOTIFY changed)
    Q_PROPERTY(QString gpuMedianChip READ gpuMedianChip NOTIFY changed)
    Q_PROPERTY(QString gpuRangeText READ gpuRangeText NOTIFY changed)
    Q_PROPERTY(QString gpuSpreadText READ gpuSpreadText NOTIFY changed)
    Q_PROPERTY(QString gpuSpreadTint READ gpuSpreadTint NOTIFY changed)
    // Profile shown. One map a tile: {label, value}.
    Q_PROPERTY(QVariantList profileTiles READ profileTiles NOTIFY changed)
    Q_PROPERTY(QStringList profileNotes READ profileNotes NOTIFY changed)
    // Archived runs, newest first. One map a row: {date, machine, gpu, memory, cpuFloat, psi, psiTint, selected}.
    Q_PROPERTY(QVariantList historyRows READ historyRows NOTIFY changed)
    Q_PROPERTY(QString historyCountText READ historyCountText NOTIFY changed)

public:
    BenchmarkStudioModel(optimize::OptimizerModel& optimizer, const Histories& histories, const MachineFacts& machine,
                         diagnostics::DiagnosticsActions& support, QObject* parent = nullptr);

    // The report on show; absent only when there is none anywhere.
    std::optional<model::BenchmarkReport> activeReport() const;
    const std::optional<model::BenchmarkReport>& inspectedReport() const { return inspected_; }
    // The profile on show: derived from an inspected run, else the optimizer's.
    std::optional<model::GameProfile> shownProfile() const;

    QString heroTitle() const;
    QString heroSubtitle() const;
    QVariantList capabilityChips() const;
    bool isMeasuring() const;
    QString statusMessage() const;
    bool isInspecting() const { return inspected_.has_value(); }
    QString inspectionBanner() const;
    QVariantList metricCards() const;
    bool hasReport() const { return activeReport().has_value(); }
    QString psiText() const;
    QString psiTint() const;
    double psiFraction() const;
    QVariantList gpuBars() const;
    QVariant gpuMedian() const;
    double gpuAxisMaximum() const;
    bool showsGpuSummary() const;
    QString gpuMedianChip() const;
    QString gpuRangeText() const;
    QString gpuSpreadText() const;
    QString gpuSpreadTint() const;
    QVariantList profileTiles() const;
    QStringList profileNotes() const;
    QVariantList historyRows() const;
    QString historyCountText() const;

    // Ends any inspection and starts a benchmark (ignored by the optimizer while one runs).
    Q_INVOKABLE void runBenchmark();
    // The support actions' scorecard export of the latest run.
    Q_INVOKABLE void copyScorecard();
    Q_INVOKABLE void returnToLatest();
    // Inspects the archived run of the row, or ends the inspection when that run is the one inspected.
    Q_INVOKABLE void toggleHistoryRow(int row);

signals:
    void changed();

private:
    void setInspected(std::optional<model::BenchmarkReport> report);
    std::vector<double> gpuSamples() const;

    optimize::OptimizerModel& optimizer_;
    const Histories& histories_;
    const MachineFacts& machine_;
    diagnostics::DiagnosticsActions& support_;
    std::optional<model::BenchmarkReport> inspected_;
};

}  // namespace tolvane::app
