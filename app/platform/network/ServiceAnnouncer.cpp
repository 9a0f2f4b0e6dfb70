#include "app/platform/network/ServiceAnnouncer.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <string>

namespace tolvane::app::platform {
namespace {

// Names taken by this many services in a row end the search: something is answering every name with a conflict.
constexpr int kMostRenames = 100;

bool daemonGone(int error) { return error == AVAHI_ERR_NO_DAEMON || error == AVAHI_ERR_DISCONNECTED; }

std::string nextName(const std::string& name) {
    char* next = avahi_alternative_service_name(name.c_str());
    std::string result(next);
    avahi_free(next);
    return result;
}

}  // namespace

QString alternativeServiceName(const QString& name) { return QString::fromStdString(nextName(name.toStdString())); }

// One announcement: the daemon connection, the thread that follows it and the entry group of the service. Once the
// thread runs, its callbacks own every field but `owner` and `number`; the announcer touches them only after
// stopping the thread.
struct ServiceAnnouncer::Session {
    Session(ServiceAnnouncer* owner, std::uint64_t number, const AnnouncedService& service)
        : owner(owner),
          number(number),
          name(service.name.toStdString()),
          type(service.type.toStdString()),
          port(service.port) {
        // Each entry is added in front, so the list is built from its end to keep the given order.
        for (auto entry = service.txt.crbegin(); entry != service.txt.crend(); ++entry) {
            txt = avahi_string_list_add(txt, entry->toUtf8().constData());
        }
    }

    ~Session() {
        if (poll != nullptr) avahi_threaded_poll_stop(poll);
        // Freeing the client frees its entry group, which takes the service off the network.
        if (client != nullptr) avahi_client_free(client);
        if (poll != nullptr) avahi_threaded_poll_free(poll);
        avahi_string_list_free(txt);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void report(State state, const QString& announcedName = QString(), const QString& error = QString()) const {
        ServiceAnnouncer* target = owner;
        const std::uint64_t session = number;
        QMetaObject::invokeMethod(
            target,
            [target, session, state, announcedName, error] { target->publish(session, state, announcedName, error); },
            Qt::QueuedConnection);
    }

    void reportFailure(int error) const {
        if (daemonGone(error)) {
            report(State::daemonMissing);
        } else {
            report(State::failed, QString(), QString::fromUtf8(avahi_strerror(error)));
        }
    }

    // Puts the service into the (empty) group under the current name, moving on to the next name while the
    // daemon already holds this one, and asks the daemon to announce it.
    void addService(AvahiEntryGroup* entries) {
        for (int attempt = 0; attempt < kMostRenames; ++attempt) {
            const int added =
                avahi_entry_group_add_service_strlst(entries, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                                     name.c_str(), type.c_str(), nullptr, nullptr, port, txt);
            if (added == AVAHI_ERR_COLLISION) {
                name = nextName(name);
                avahi_entry_group_reset(entries);
                continue;
            }
            if (added < 0) {
                reportFailure(added);
                return;
            }
            const int committed = avahi_entry_group_commit(entries);
            if (committed < 0) {
                reportFailure(committed);
            } else {
                report(State::announced, QString::fromStdString(name));
            }
            return;
        }
        reportFailure(AVAHI_ERR_COLLISION);
    }

    static void onGroup(AvahiEntryGroup* entries, AvahiEntryGroupState state, void* data) {
        auto* session = static_cast<Session*>(data);
        switch (state) {
        case AVAHI_ENTRY_GROUP_COLLISION:
            // Another machine announced the name while ours was being probed or after it was up.
            session->name = nextName(session->name);
            avahi_entry_group_reset(entries);
            session->addService(entries);
            break;
        case AVAHI_ENTRY_GROUP_FAILURE:
            session->reportFailure(avahi_client_errno(avahi_entry_group_get_client(entries)));
            break;
        case AVAHI_ENTRY_GROUP_UNCOMMITED:
        case AVAHI_ENTRY_GROUP_REGISTERING:
        case AVAHI_ENTRY_GROUP_ESTABLISHED: break;
        }
    }

    // Called once from within avahi_client_new (before `client` is set, hence the argument) and then on the thread.
    static void onClient(AvahiClient* connection, AvahiClientState state, void* data) {
        auto* session = static_cast<Session*>(data);
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            if (session->group == nullptr) {
                session->group = avahi_entry_group_new(connection, &Session::onGroup, session);
                if (session->group == nullptr) {
                    session->reportFailure(avahi_client_errno(connection));
                    return;
                }
            }
            if (avahi_entry_group_is_empty(session->group) != 0) session->addService(session->group);
            break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The machine's own name is being settled; the service goes up again once the daemon runs.
            if (session->group != nullptr) avahi_entry_group_reset(session->group);
            session->report(State::settling);
            break;
        case AVAHI_CLIENT_FAILURE: session->reportFailure(avahi_client_errno(connection)); break;
        case AVAHI_CLIENT_CONNECTING: break;
        }
    }

    ServiceAnnouncer* const owner;
    const std::uint64_t number;
    std::string name;
    const std::string type;
    const std::uint16_t port;
    AvahiStringList* txt = nullptr;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
};

ServiceAnnouncer::ServiceAnnouncer(QObject* parent) : QObject(parent) {}

ServiceAnnouncer::~ServiceAnnouncer() = default;

bool ServiceAnnouncer::announce(const AnnouncedService& service) {
    withdraw();
    auto session = std::make_unique<Session>(this, ++sessionNumber_, service);
    session->poll = avahi_threaded_poll_new();
    int error = AVAHI_ERR_NO_MEMORY;
    if (session->poll != nullptr) {
        session->client = avahi_client_new(avahi_threaded_poll_get(session->poll), AvahiClientFlags(0),
                                           &Session::onClient, session.get(), &error);
    }
    if (session->client == nullptr || avahi_threaded_poll_start(session->poll) < 0) {
        const int failure = session->client == nullptr ? error : AVAHI_ERR_FAILURE;
        if (daemonGone(failure)) {
            setState(State::daemonMissing, QString(), QString());
        } else {
            setState(State::failed, QString(), QString::fromUtf8(avahi_strerror(failure)));
        }
        return false;
    }
    session_ = std::move(session);
    setState(State::waiting, QString(), QString());
    return true;
}

void ServiceAnnouncer::withdraw() {
    session_.reset();
    setState(State::idle, QString(), QString());
}

void ServiceAnnouncer::publish(std::uint64_t session, State state, const QString& name, const QString& error) {
    // Reports of a withdrawn announcement may still be queued behind its end.
    if (session_ == nullptr || session != sessionNumber_) return;
    setState(state, name, error);
}

void ServiceAnnouncer::setState(State state, const QString& name, const QString& error) {
    if (state == state_ && name == name_ && error == error_) return;
    state_ = state;
    name_ = name;
    error_ = error;
    emit changed();
}

}  // namespace tolvane::app::platform
