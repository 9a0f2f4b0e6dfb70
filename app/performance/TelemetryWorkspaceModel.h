#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

#include "app/performance/TelemetryFigures.h"
#include "core/profile/AutoTune.h"

namespace tolvane::app {

class BottleSwitches;
class Histories;
namespace diagnostics {
class DiagnosticsActions;
}
namespace optimize {
class OptimizerModel;
}

// The telemetry workspace page's model: the last run's figures with their colour bands, the timeline's scale and
// points, the frame-time tiers, the auto-tune advice toward a safer profile, and the archived runs. Its one state
// is whether a refresh it started still runs. Built by the route with the page.
class TelemetryWorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasTelemetry READ hasTelemetry NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(bool hudVisible READ hudVisible NOTIFY changed)
    Q_PROPERTY(bool hudCompact READ hudCompact NOTIFY changed)
    // "<frames> frames · <recorded>"; empty without a run.
    Q_PROPERTY(QString headerBadge READ headerBadge NOTIFY changed)
    Q_PROPERTY(QString steadyFramesText READ steadyFramesText NOTIFY changed)
    // One map a card: {title, value, unit, tint}.
    Q_PROPERTY(QVariantList kpiCards READ kpiCards NOTIFY changed)
    // One map a tier: {name, percentText, percentTint, countText, fraction, tint}.
    Q_PROPERTY(QVariantList tiers READ tiers NOTIFY changed)
    Q_PROPERTY(double timelineCeiling READ timelineCeiling NOTIFY changed)
    Q_PROPERTY(int timelineSampleCount READ timelineSampleCount NOTIFY changed)
    // The advice card.
    Q_PROPERTY(bool showsAdvice READ showsAdvice NOTIFY changed)
    Q_PROPERTY(QString adviceReason READ adviceReason NOTIFY changed)
    // One map a chip: {title, value}.
    Q_PROPERTY(QVariantList adviceChips READ adviceChips NOTIFY changed)
    Q_PROPERTY(bool canApplyAdvice READ canApplyAdvice NOTIFY changed)
    Q_PROPERTY(QString adviceNote READ adviceNote NOTIFY changed)
    // The archived runs, newest first. One map a row: {id, gameName, engineName, detail, average, averageTint, low1}.
    Q_PROPERTY(QVariantList sessionRows READ sessionRows NOTIFY changed)
    Q_PROPERTY(QString sessionCountText READ sessionCountText NOTIFY changed)

public:
    // Reads the last run's telemetry again off the GUI thread into the histories, then calls `done` (when given).
    using RefreshTelemetry = std::function<void(std::function<void()> done)>;

    TelemetryWorkspaceModel(optimize::OptimizerModel& optimizer, const Histories& histories, BottleSwitches& switches,
                            diagnostics::DiagnosticsActions& support, RefreshTelemetry refreshTelemetry,
                            QObject* parent = nullptr);

    bool hasTelemetry() const;
    bool isRefreshing() const { return isRefreshing_; }
    bool hudVisible() const;
    bool hudCompact() const;
    QString headerBadge() const;
    QString steadyFramesText() const;
    QVariantList kpiCards() const;
    QVariantList tiers() const;
    double timelineCeiling() const;
    int timelineSampleCount() const;
    std::optional<profile::Suggestion> suggestion() const;
    bool showsAdvice() const { return suggestion().has_value(); }
    QString adviceReason() const;
    QVariantList adviceChips() const;
    bool canApplyAdvice() const;
    QString adviceNote() const;
    QVariantList sessionRows() const;
    QString sessionCountText() const;

    // The curve of the timeline for a plot `plotWidth` device pixels wide: one point a sample up to one a 2
    // pixels, reduced beyond, then smoothed once for both the area and the line.
    std::vector<performance::TimelinePoint> timelineCurve(double plotWidth) const;
    // Puts the curve into the chart's line series and the upper series of its area.
    Q_INVOKABLE void drawTimeline(QObject* line, QObject* areaUpper, double plotWidth) const;

    Q_INVOKABLE void setHUDVisible(bool visible);
    Q_INVOKABLE void setHUDCompact(bool compact);
    Q_INVOKABLE void openLogsFolder();
    // The header's refresh: one at a time, isRefreshing while it runs.
    Q_INVOKABLE void refresh();
    // The empty card's re-read: not guarded, not shown as refreshing.
    Q_INVOKABLE void checkLog();
    // Writes the advice's safer profile into the selected game's settings.
    Q_INVOKABLE void applySaferProfile();

signals:
    void changed();
    void isRefreshingChanged();

private:
    optimize::OptimizerModel& optimizer_;
    const Histories& histories_;
    BottleSwitches& switches_;
    diagnostics::DiagnosticsActions& support_;
    RefreshTelemetry refreshTelemetry_;
    bool isRefreshing_ = false;
};

}  // namespace tolvane::app
