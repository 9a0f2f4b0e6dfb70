/*
 * Translates the latest telemetry summary, the run history and the tuned profile into texts, maps
 * and chart points for the view. Getters compute from the shared models at each call, and the
 * constructor joins those models' signals into one changed signal, so there is no cached copy to
 * keep in step. Setters and actions pass straight to the owning object, whose own signal brings
 * the new value back. The refresh flag is state of this object and has its own signal.
 */
#include "app/performance/TelemetryWorkspaceModel.h"

#include <QDateTime>
#include <QPointer>
#include <QtCharts/QXYSeries>

#include <algorithm>
#include <cmath>

#include "app/crossover/BottleSwitches.h"
#include "app/diagnostics/DiagnosticsActions.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/Histories.h"
#include "app/text/LocaleTexts.h"
#include "core/text/DecimalNumber.h"
#include "core/text/FixedNotation.h"

namespace tolvane::app {

namespace {

// Takes seconds and converts them to the milliseconds Qt expects, so 1.5 becomes 1500. The clamp
// keeps the product at 1e16 or less in size, which fits qint64; converting an out-of-range or
// non-finite double would be undefined, and a non-finite time therefore becomes the epoch.
QString recordedText(double recordedAtUnix) {
    return abbreviatedDateShortTime(QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::isfinite(recordedAtUnix) ? std::clamp(recordedAtUnix, -1e13, 1e13) * 1000 : 0)));
}

QVariantMap kpi(const char* title, const std::string& value, const char* unit, Tint tint) {
    return {{QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("value"), QString::fromStdString(value)},
            {QStringLiteral("unit"), QString::fromUtf8(unit)},
            {QStringLiteral("tint"), tintText(tint)}};
}

// Samples per device pixel of the plot that the timeline draws one point each for.
constexpr double kPixelsPerPoint = 2;
// Segments of the smoothed curve between two neighbouring points.
constexpr int kCurveSteps = 4;

}  // namespace

// The four models are kept by reference and have to outlive this object.
TelemetryWorkspaceModel::TelemetryWorkspaceModel(optimize::OptimizerModel& optimizer, const Histories& histories,
                                                 BottleSwitches& switches, diagnostics::DiagnosticsActions& support,
                                                 RefreshTelemetry refreshTelemetry, QObject* parent)
    : QObject(parent),
      optimizer_(optimizer),
      histories_(histories),
      switches_(switches),
      support_(support),
      refreshTelemetry_(std::move(refreshTelemetry)) {
    // A getter that starts to read another property needs that property's signal connected here
    // too, or bindings on changed keep showing the old value.
    connect(&histories_, &Histories::latestTelemetryChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&histories_, &Histories::runHistoryChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&switches_, &BottleSwitches::hudVisibleChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&switches_, &BottleSwitches::hudCompactChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&optimizer_, &optimize::OptimizerModel::profileChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&optimizer_, &optimize::OptimizerModel::messageChanged, this, &TelemetryWorkspaceModel::changed);
    connect(&optimizer_, &optimize::OptimizerModel::selectedGameChanged, this, &TelemetryWorkspaceModel::changed);
}

bool TelemetryWorkspaceModel::hasTelemetry() const { return histories_.hasLatestTelemetry(); }
bool TelemetryWorkspaceModel::hudVisible() const { return switches_.hudVisible(); }
bool TelemetryWorkspaceModel::hudCompact() const { return switches_.hudCompact(); }

// The text is empty without a summary, as in the other getters that describe the last run.
QString TelemetryWorkspaceModel::headerBadge() const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return {};
    return groupedCount(summary->frameCount) + QStringLiteral(" frames · ") + recordedText(summary->recordedAtUnix);
}

QString TelemetryWorkspaceModel::steadyFramesText() const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return {};
    return groupedCount(summary->frameCount) + QStringLiteral(" steady frames");
}

QVariantList TelemetryWorkspaceModel::kpiCards() const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return {};
    using performance::fpsBand;
    using performance::fpsText;
    // The cards' order is fixed here. Value and tint come from the same figure, but the text is
    // rounded and the band is not: 59.96 reads 60.0 and is still teal.
    return {
        kpi("Average FPS", fpsText(summary->averageFPS), "FPS", fpsBand(summary->averageFPS)),
        kpi("Median FPS", fpsText(summary->medianFPS), "FPS", fpsBand(summary->medianFPS)),
        kpi("1% Low FPS", fpsText(summary->low1FPS), "FPS", fpsBand(summary->low1FPS)),
        kpi("0.1% Low FPS", fpsText(summary->low01FPS), "FPS", fpsBand(summary->low01FPS)),
        kpi("Over 16.7 ms", performance::shareText(summary->framesOver16msPct), "<60 FPS",
            performance::over16msBand(summary->framesOver16msPct)),
        kpi("Over 33.4 ms", performance::shareText(summary->framesOver33msPct), "<30 FPS",
            performance::over33msBand(summary->framesOver33msPct)),
    };
}

// Gives one row for each bucket, in the summary's order. The share is a percentage while fraction
// runs on a scale of 1, so 12.5 gives the text 12.5% and the fraction 0.125.
QVariantList TelemetryWorkspaceModel::tiers() const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return {};
    QVariantList result;
    for (const telemetry::FrameTimeBucket& bucket : summary->buckets) {
        const performance::FrameTier tier = performance::frameTier(bucket.label);
        // The tier name is a string_view, which need not end in a null character, so its length is
        // passed along. An empty bucket greys only its percentage text; the tier keeps its own
        // tint.
        result.append(QVariantMap{
            {QStringLiteral("name"), QString::fromUtf8(tier.name.data(), static_cast<qsizetype>(tier.name.size()))},
            {QStringLiteral("percentText"), QString::fromStdString(performance::shareText(bucket.percentage))},
            {QStringLiteral("percentTint"), tintText(bucket.percentage > 0 ? tier.tint : Tint::secondary)},
            {QStringLiteral("countText"), QStringLiteral("(") + groupedCount(bucket.count) + QStringLiteral(")")},
            {QStringLiteral("fraction"), bucket.percentage / 100},
            {QStringLiteral("tint"), tintText(tier.tint)},
        });
    }
    return result;
}

// Without a summary an empty series is passed, which gives the scale's minimum of 75.
double TelemetryWorkspaceModel::timelineCeiling() const {
    const auto& summary = histories_.latestTelemetry();
    return performance::timelineCeiling(summary ? summary->fpsTimeline : std::vector<double>{});
}

// Counts the raw samples, including non-finite ones that the curve leaves out.
int TelemetryWorkspaceModel::timelineSampleCount() const {
    const auto& summary = histories_.latestTelemetry();
    return summary ? static_cast<int>(summary->fpsTimeline.size()) : 0;
}

std::vector<performance::TimelinePoint> TelemetryWorkspaceModel::timelineCurve(double plotWidth) const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return {};
    // A plot 800 wide gets a budget of 400 points, and a longer series then becomes a curve of 399
    // × 4 + 1 = 1597 points. The lower bound of 2 keeps the reduction working for a zero or
    // negative width, since timelinePoints returns everything below that; the upper bound keeps
    // the cast to size_t in range.
    const double budget = std::isfinite(plotWidth) ? std::clamp(plotWidth / kPixelsPerPoint, 2.0, 1e6) : 2.0;
    return performance::smoothCurve(performance::timelinePoints(summary->fpsTimeline, static_cast<std::size_t>(budget)),
                                    kCurveSteps);
}

// Both series get the same list, so the line lies exactly on the area's upper edge. One replace
// call for the whole list avoids a signal for each point.
void TelemetryWorkspaceModel::drawTimeline(QObject* line, QObject* areaUpper, double plotWidth) const {
    QList<QPointF> points;
    for (const performance::TimelinePoint& point : timelineCurve(plotWidth)) points.append({point.x, point.y});
    for (QObject* target : {line, areaUpper}) {
        // The cast gives null for a null object or another type, and that target is skipped.
        if (auto* series = qobject_cast<QXYSeries*>(target)) series->replace(points);
    }
}

// Without a tuned profile the advice starts from the assumed one. adviceChips has to use the same
// fallback, or its preview would apply the advice to a different base.
std::optional<profile::Suggestion> TelemetryWorkspaceModel::suggestion() const {
    const auto& summary = histories_.latestTelemetry();
    if (!summary) return std::nullopt;
    return profile::suggestion(summary->averageFPS, optimizer_.profile().value_or(profile::assumedProfile()));
}

QString TelemetryWorkspaceModel::adviceReason() const {
    const auto advice = suggestion();
    return advice ? QString::fromStdString(advice->reason) : QString();
}

// Shows the profile as it would be with the advice applied; the adjustment is made on a copy and
// the optimizer stays unchanged.
QVariantList TelemetryWorkspaceModel::adviceChips() const {
    const auto advice = suggestion();
    if (!advice) return {};
    const model::GameProfile preview =
        profile::adjusted(optimizer_.profile().value_or(profile::assumedProfile()), *advice);
    const auto chip = [](const char* title, const std::string& value) {
        return QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("value"), QString::fromStdString(value)}};
    };
    return {chip("Resolution", preview.resolution), chip("Upscaler", preview.upscaleMode),
            chip("Quality", preview.qualityTier)};
}

bool TelemetryWorkspaceModel::canApplyAdvice() const { return optimizer_.target().has_value(); }

// Without a target the note tells the user what to select; with one it carries the optimizer's own
// message, which is why messageChanged is connected above.
QString TelemetryWorkspaceModel::adviceNote() const {
    if (!canApplyAdvice()) {
        return QStringLiteral(
            "Select a supported auto-configured game in Game Library to write this tuned profile automatically.");
    }
    return QString::fromStdString(optimizer_.message());
}

// Rows follow the order of the run history. Their labels come from the record as it was filed, so
// a later change of game, engine or profile does not alter them.
QVariantList TelemetryWorkspaceModel::sessionRows() const {
    QVariantList rows;
    for (const telemetry::RunSessionRecord& record : histories_.runHistory()) {
        const telemetry::TelemetrySummary& summary = record.summary;
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(record.id.text())},
            {QStringLiteral("gameName"), QString::fromStdString(record.gameName)},
            {QStringLiteral("engineName"), QString::fromStdString(record.engineName)},
            {QStringLiteral("detail"), QString::fromStdString(record.profileSummary) + QStringLiteral(" · ") +
                                           groupedCount(summary.frameCount) + QStringLiteral(" frames · ") +
                                           recordedText(summary.recordedAtUnix)},
            {QStringLiteral("average"), QString::fromStdString(performance::fpsText(summary.averageFPS) + " FPS")},
            {QStringLiteral("averageTint"), tintText(performance::fpsBand(summary.averageFPS))},
            {QStringLiteral("low1"), QString::fromStdString(performance::fpsText(summary.low1FPS) + " FPS")},
        });
    }
    return rows;
}

// Only exactly 1 takes the singular, so an empty history reads as 0 sessions.
QString TelemetryWorkspaceModel::sessionCountText() const {
    const int count = histories_.runHistoryCount();
    return QString::fromStdString(text::formatInteger(count)) +
           (count == 1 ? QStringLiteral(" session") : QStringLiteral(" sessions"));
}

void TelemetryWorkspaceModel::setHUDVisible(bool visible) { switches_.setHUDVisible(visible); }
void TelemetryWorkspaceModel::setHUDCompact(bool compact) { switches_.setHUDCompact(compact); }
void TelemetryWorkspaceModel::openLogsFolder() { support_.openLogsFolder(); }

// A second call during a running refresh is dropped. The flag is set before the reader is called,
// so a callback that comes at once still finds it set and clears it. The reader has to call back
// in the end, otherwise the flag stays set and later calls return here.
void TelemetryWorkspaceModel::refresh() {
    if (isRefreshing_) return;
    isRefreshing_ = true;
    emit isRefreshingChanged();
    // The callback may come after this object is destroyed; QPointer turns null then, where a
    // captured this would dangle.
    refreshTelemetry_([self = QPointer(this)] {
        if (self == nullptr) return;
        self->isRefreshing_ = false;
        emit self->isRefreshingChanged();
    });
}

// Starts the same read without a completion and without touching the refresh flag, so it shows no
// progress and is not held back by a running refresh.
void TelemetryWorkspaceModel::checkLog() { refreshTelemetry_({}); }

void TelemetryWorkspaceModel::applySaferProfile() {
    // The advice is worked out anew from the current summary and profile, and without a summary
    // nothing is applied.
    if (const auto advice = suggestion()) optimizer_.applyTunedProfile(*advice);
}

}  // namespace tolvane::app
