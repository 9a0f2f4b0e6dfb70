#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

#include "app/launch/PlayActions.h"

namespace tolvane::app {

class AppModel;
class MobileBridge;
class SteamLibrary;
class StreamingModel;

// What the remote page asks of the shell: the companion bridge started or stopped after the sharing setting, and
// the main window switched to the game library.
struct RemoteActions {
    std::function<void()> syncBridge;
    std::function<void()> openLibrary;
};

// The remote page's model: the pairing card's code, service line and failure count over the companion bridge,
// the streaming card's badge over the streaming model, the setup steps, and the page's one piece of state, which
// copy button shows its confirmation. Built by the shell with the page; the page binds the bridge, the streaming
// model and the Steam library for everything else.
class RemoteStreamingModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/companion/MobileBridge.h")
    Q_MOC_INCLUDE("app/library/SteamLibrary.h")
    Q_MOC_INCLUDE("app/streaming/StreamingModel.h")
    // None when the application runs without a bridge: the pairing card then shows the bridge as off.
    Q_PROPERTY(tolvane::app::MobileBridge* bridge READ bridge CONSTANT)
    Q_PROPERTY(tolvane::app::StreamingModel* streaming READ streaming CONSTANT)
    // The library whose selected game the streaming card launches.
    Q_PROPERTY(tolvane::app::SteamLibrary* library READ library CONSTANT)
    // The stored sharing setting the pairing card's switch shows.
    Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)
    Q_PROPERTY(bool bridgeRunning READ bridgeRunning NOTIFY bridgeChanged)
    Q_PROPERTY(QString formattedPairingCode READ formattedPairingCode NOTIFY bridgeChanged)
    Q_PROPERTY(QString serviceLine READ serviceLine NOTIFY bridgeChanged)
    // The address a user types on the phone (the bridge's, or the default port's on the loopback address).
    Q_PROPERTY(QString lanAddress READ lanAddress NOTIFY bridgeChanged)
    Q_PROPERTY(QString failedAttemptsText READ failedAttemptsText NOTIFY bridgeChanged)
    // {label, symbol, tint} of the streaming host's readiness.
    Q_PROPERTY(QVariantMap readinessBadge READ readinessBadge NOTIFY streamingChanged)
    Q_PROPERTY(QStringList setupSteps READ setupSteps CONSTANT)
    // The streaming host's own page on this machine.
    Q_PROPERTY(QUrl controlPage READ controlPage CONSTANT)
    Q_PROPERTY(QString copiedTag READ copiedTag NOTIFY copiedTagChanged)

public:
    // How long a copy button shows its confirmation.
    static constexpr int kCopiedMs = 1800;

    RemoteStreamingModel(MobileBridge* bridge, StreamingModel& streaming, SteamLibrary& library, AppModel& appModel,
                         launch::PlayActions play, RemoteActions actions, QObject* parent = nullptr);

    MobileBridge* bridge() { return bridge_; }
    StreamingModel* streaming() { return &streaming_; }
    SteamLibrary* library() { return &library_; }
    bool sharing() const;
    bool bridgeRunning();
    // The code as two groups of three while the bridge runs ("123 456"); a code of another length unchanged; a
    // placeholder of dashes while it is off.
    QString formattedPairingCode();
    QString serviceLine();
    QString lanAddress();
    QString failedAttemptsText();
    QVariantMap readinessBadge();
    static QStringList setupSteps();
    static QUrl controlPage();
    QString copiedTag() const { return copiedTag_; }

    // Puts the text on the clipboard and shows the confirmation of the button tagged `tag` for a while; a later
    // copy of another button takes the confirmation over.
    Q_INVOKABLE void copyText(const QString& text, const QString& tag);
    // A fresh pairing code, which also lifts a pairing lock; the listener keeps running.
    Q_INVOKABLE void regenerateCode();
    // Stores the sharing setting and starts or stops the bridge after it.
    Q_INVOKABLE void setSharing(bool on);
    // Switches the main window to the game library.
    Q_INVOKABLE void openLibrary();
    // Starts the selected game, optimised first, for a client to stream.
    Q_INVOKABLE void launchSelectedForStreaming();

    // The page's code text for a code and whether the bridge runs.
    static QString formattedCode(const QString& code, bool running);

signals:
    void bridgeChanged();
    void streamingChanged();
    void copiedTagChanged();
    void sharingChanged();

private:
    MobileBridge* bridge_;
    StreamingModel& streaming_;
    SteamLibrary& library_;
    AppModel& appModel_;
    launch::PlayActions play_;
    RemoteActions actions_;
    QString copiedTag_;
};

}  // namespace tolvane::app
