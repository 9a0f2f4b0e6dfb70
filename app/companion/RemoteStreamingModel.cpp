/*
 * Presents the companion bridge, the streaming host and the sharing setting as values the remote
 * page can bind to. Nearly every getter works its text out anew from the bridge, the streaming
 * model or the app model, so nothing here can go stale; the copy confirmation is the one value
 * kept. The constructor passes the sources' change signals on as the page's own, which makes the
 * bindings read again. Actions go the other way, to the bridge, the app model or the shell's
 * callbacks. The bridge may be null, so each use of it is guarded.
 */
#include "app/companion/RemoteStreamingModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "app/companion/MobileBridge.h"
#include "app/engine/AppModel.h"
#include "app/modelbase/Tint.h"
#include "app/streaming/StreamingModel.h"
#include "core/bridge/StreamingStatus.h"

namespace tolvane::app {
namespace {

QVariantMap badge(const QString& label, const QString& symbol, Tint tint) {
    return {
        {QStringLiteral("label"), label}, {QStringLiteral("symbol"), symbol}, {QStringLiteral("tint"), tintText(tint)}};
}

}  // namespace

// The streaming model, library and app model are held by reference and the bridge by plain
// pointer: none is owned, and they must outlive this object.
RemoteStreamingModel::RemoteStreamingModel(MobileBridge* bridge, StreamingModel& streaming, SteamLibrary& library,
                                           AppModel& appModel, launch::PlayActions play, RemoteActions actions,
                                           QObject* parent)
    : QObject(parent),
      bridge_(bridge),
      streaming_(streaming),
      library_(library),
      appModel_(appModel),
      play_(std::move(play)),
      actions_(std::move(actions)) {
    if (MobileBridge* companion = bridge_) {
        // Five signals feed one, since a single text can depend on several of them: the code's
        // text needs both the token and the running state. The loop takes pointers of one type, so
        // a signal added here must have the same signature as the others.
        for (auto signal :
             {&MobileBridge::isRunningChanged, &MobileBridge::pairingTokenChanged, &MobileBridge::bonjourNameChanged,
              &MobileBridge::pairingStateChanged, &MobileBridge::portChanged}) {
            connect(companion, signal, this, &RemoteStreamingModel::bridgeChanged);
        }
    }
    connect(&streaming_, &StreamingModel::statusChanged, this, &RemoteStreamingModel::streamingChanged);
    connect(&appModel_, &AppModel::shareLibraryChanged, this, &RemoteStreamingModel::sharingChanged);
}

bool RemoteStreamingModel::sharing() const { return appModel_.shareLibrary(); }

bool RemoteStreamingModel::bridgeRunning() { return bridge() != nullptr && bridge()->isRunning(); }

// Six characters are split in half: "123456" becomes "123 456". The length is tested first because
// the halves of a shorter code would overlap, "12345" giving "123 345". An empty code shows the
// dashes even while the bridge runs.
QString RemoteStreamingModel::formattedCode(const QString& code, bool running) {
    if (!running || code.isEmpty()) return QStringLiteral("——— ———");
    if (code.size() != 6) return code;
    return code.left(3) + QLatin1Char(' ') + code.right(3);
}

QString RemoteStreamingModel::formattedPairingCode() {
    return formattedCode(bridge() != nullptr ? bridge()->pairingToken() : QString(), bridgeRunning());
}

// A null bridge counts as not running, so past the early return the pointer can be used without
// another test.
QString RemoteStreamingModel::serviceLine() {
    const QString type = QStringLiteral("_tolvane._tcp · ");
    if (!bridgeRunning()) return type + QStringLiteral("Inactive");
    // A listener the network does not hear of says why rather than showing a name nobody can find.
    const QString name = bridge()->bonjourName();
    return type + (name.isEmpty() ? bridge()->bonjourError() : name);
}

QString RemoteStreamingModel::lanAddress() {
    if (bridge() != nullptr) return bridge()->hostAndPort();
    return QStringLiteral("127.0.0.1:") + QString::number(MobileBridge::kDefaultPort);
}

// The 5 is part of the text, not a limit read from the bridge.
QString RemoteStreamingModel::failedAttemptsText() {
    const int failures = bridge() != nullptr ? bridge()->failedAttempts() : 0;
    return QStringLiteral("Failed attempts: %1 / 5").arg(failures);
}

// The missing host breaks out to the last return, which also answers a value outside the enum.
// With no default label, a compiler can warn when a new readiness has no case.
QVariantMap RemoteStreamingModel::readinessBadge() {
    switch (streaming()->status().readiness()) {
    case bridge::StreamingReadiness::ready:
        return badge(QStringLiteral("Ready to Stream"), QStringLiteral("checkmark.circle.fill"), Tint::green);
    case bridge::StreamingReadiness::hostStarting:
        return badge(QStringLiteral("Sunshine Starting…"), QStringLiteral("hourglass"), Tint::orange);
    case bridge::StreamingReadiness::noAddress:
        return badge(QStringLiteral("No Network IP"), QStringLiteral("wifi.exclamationmark"), Tint::orange);
    case bridge::StreamingReadiness::hostStopped:
        return badge(QStringLiteral("Sunshine Stopped"), QStringLiteral("stop.circle"), Tint::orange);
    case bridge::StreamingReadiness::hostMissing: break;
    }
    return badge(QStringLiteral("Sunshine Not Installed"), QStringLiteral("xmark.circle"), Tint::secondary);
}

QStringList RemoteStreamingModel::setupSteps() {
    QStringList steps;
    for (const std::string& step : bridge::StreamingGuide::steps()) steps << QString::fromStdString(step);
    return steps;
}

QUrl RemoteStreamingModel::controlPage() { return QUrl(QString::fromUtf8(bridge::kStreamingControlPageAddress)); }

void RemoteStreamingModel::copyText(const QString& text, const QString& tag) {
    QGuiApplication::clipboard()->setText(text);
    // Copying again from the button already confirmed changes nothing the page shows, so no signal
    // is sent.
    if (copiedTag_ != tag) {
        copiedTag_ = tag;
        emit copiedTagChanged();
    }
    // Each copy clears its own confirmation, unless another button's copy has taken it over meanwhile.
    QTimer::singleShot(kCopiedMs, this, [this, tag] {
        // With A copied at 0 ms and B at 1000 ms, A's timer at 1800 ms finds B's tag and leaves
        // it; B's own timer clears it at 2800 ms. The timer is bound to this object, so it does
        // not fire once the model is gone.
        if (copiedTag_ != tag) return;
        copiedTag_.clear();
        emit copiedTagChanged();
    });
}

void RemoteStreamingModel::regenerateCode() {
    if (bridge() != nullptr) bridge()->regenerateCode();
}

// The setting is stored first because the bridge is started or stopped after it. The page hears of
// the change through the app model's signal, not from here.
void RemoteStreamingModel::setSharing(bool on) {
    appModel_.setShareLibrary(on);
    actions_.syncBridge();
}

void RemoteStreamingModel::openLibrary() { actions_.openLibrary(); }

void RemoteStreamingModel::launchSelectedForStreaming() { play_.playSelectedGame(true); }

}  // namespace tolvane::app
