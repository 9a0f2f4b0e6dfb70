#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace tolvane::app {

class MobileBridge;
class StreamingModel;
class TolvaneStore;

// The remote page's model: the pairing card's code, service line and failure count over the companion bridge,
// the streaming card's badge over the streaming model, the setup steps, and the page's one piece of state, which
// copy button shows its confirmation. Built by the shell with the page; the page binds the bridge, the streaming
// model and the store's library for everything else.
class RemoteStreamingModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/store/TolvaneStore.h")
    Q_MOC_INCLUDE("app/companion/MobileBridge.h")
    Q_MOC_INCLUDE("app/streaming/StreamingModel.h")
    Q_PROPERTY(tolvane::app::TolvaneStore* store READ store CONSTANT)
    // None when the store was built without a bridge: the pairing card then shows the bridge as off.
    Q_PROPERTY(tolvane::app::MobileBridge* bridge READ bridge CONSTANT)
    Q_PROPERTY(tolvane::app::StreamingModel* streaming READ streaming CONSTANT)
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

    explicit RemoteStreamingModel(TolvaneStore& store, QObject* parent = nullptr);

    TolvaneStore* store() { return &store_; }
    MobileBridge* bridge();
    StreamingModel* streaming();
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

    // The page's code text for a code and whether the bridge runs.
    static QString formattedCode(const QString& code, bool running);

signals:
    void bridgeChanged();
    void streamingChanged();
    void copiedTagChanged();

private:
    TolvaneStore& store_;
    QString copiedTag_;
};

}  // namespace tolvane::app
