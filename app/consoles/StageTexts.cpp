/*
 * Words the stage's texts and chooses what its picture area shows. Each function works only from
 * its arguments, mostly an optional session whose absence selects the page's own wording.
 */
#include "app/consoles/StageTexts.h"

#include "core/text/FixedNotation.h"

namespace tolvane::app::consoles {

using emulation::ZentSessionInfo;

// Without a session no pill is lit.
bool isDemoPillActive(std::string_view key, const std::optional<ZentSessionInfo>& session) {
    return session && session->system_id == key;
}

// The rate is written with no decimals, so 59.7 frames a second reads "60 Hz".
QString frameFactsText(const ZentSessionInfo& session) {
    const QString rateText = QString::fromStdString(text::fixedNotation(session.fps, 0));
    return QString::number(session.width) + QStringLiteral("×") + QString::number(session.height) +
           QStringLiteral(" · ") + rateText + QStringLiteral(" Hz");
}

QString stageTitle(const std::optional<ZentSessionInfo>& session) {
    return session ? QString::fromStdString(session->title) : QStringLiteral("Zovavov");
}

// Only the first part depends on the session; the drop hint follows in both cases.
QString stageCaption(const std::optional<ZentSessionInfo>& session) {
    const QString system = session ? QString::fromStdString(session->system_name) : QStringLiteral("33 Consoles");
    return system + QStringLiteral(" · Drop any game file, folder, or core");
}

QString activeCoresText(int readyCores) { return QString::number(readyCores) + QStringLiteral(" Active Cores"); }

QString inputLegendText(const QString& controllerName) {
    if (!controllerName.isEmpty()) return QStringLiteral("Controller: ") + controllerName;
    return QStringLiteral("WASD = Stick · Space/Z = A · X = B · Q/E = L/R · Return = Start");
}

// Screenshot mode without a latest frame falls through to the other cases. A rendered frame
// outranks the busy state, so the spinner shows only before anything was drawn.
StagePicture stagePicture(bool screenshotMode, bool hasLatestFrame, bool hasRenderedFrame, bool isBusy) {
    if (screenshotMode && hasLatestFrame) return StagePicture::still;
    if (hasRenderedFrame) return StagePicture::live;
    return isBusy ? StagePicture::busy : StagePicture::idle;
}

QString busyText(const QString& banner) {
    return banner.isEmpty() ? QStringLiteral("Extracting & booting game…") : banner;
}

}  // namespace tolvane::app::consoles
