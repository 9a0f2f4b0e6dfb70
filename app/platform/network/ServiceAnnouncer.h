#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tolvane::app::platform {

// One service as the local network sees it: "<name>._tolvane._tcp.local" on a port, with "key=value" TXT entries.
struct AnnouncedService {
    QString name;
    QString type;
    std::uint16_t port = 0;
    QStringList txt;
};

// The name the network takes when `name` is in use already: "name #2", then "name #3", and so on.
QString alternativeServiceName(const QString& name);

// Announces one service over multicast DNS through the avahi daemon (reached over the system bus), for as long as
// it is not withdrawn. The daemon's events are followed on a thread of the announcer's own; what they change
// reaches this object's thread as `changed`.
//
// A name that another machine or program holds is replaced by the next alternative name, so `name()` may differ
// from the name asked for. Without a daemon nothing is announced and `state()` says so; the caller's service
// works on without its announcement.
class ServiceAnnouncer : public QObject {
    Q_OBJECT

public:
    enum class State {
        idle,           // nothing asked for, or withdrawn
        waiting,        // asked for; the daemon has not put it up yet
        settling,       // off the network while the daemon settles this machine's own name
        announced,      // up under `name()`
        daemonMissing,  // no avahi daemon to reach
        failed,         // the daemon refused it; `error()` says how
    };

    explicit ServiceAnnouncer(QObject* parent = nullptr);
    ~ServiceAnnouncer() override;

    // Announces `service`, replacing any earlier announcement. False when the daemon could not be reached.
    bool announce(const AnnouncedService& service);
    // Takes the announcement off the network; the state goes back to empty.
    void withdraw();

    // The name the service is announced under; empty while nothing is announced.
    QString name() const { return name_; }
    State state() const { return state_; }
    // The daemon's own words for a refusal (`failed`); empty in every other state.
    QString error() const { return error_; }

signals:
    void changed();

private:
    struct Session;

    void publish(std::uint64_t session, State state, const QString& name, const QString& error);
    void setState(State state, const QString& name, const QString& error);

    std::unique_ptr<Session> session_;
    std::uint64_t sessionNumber_ = 0;
    State state_ = State::idle;
    QString name_;
    QString error_;
};

}  // namespace tolvane::app::platform
