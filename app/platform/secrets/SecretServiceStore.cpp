// The only file that speaks to the Secret Service; libsecret's GLib headers stay out of the rest of the program.
#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/platform/secrets/SecretStore.h"

namespace tolvane::app::secrets {
namespace {

// Attributes `service` and `account`; any schema name matches, so items stored by other tools are found too.
const SecretSchema kSchema = {"org.freedesktop.Secret.Generic",
                              SECRET_SCHEMA_DONT_MATCH_NAME,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

// Cancels a call that has not returned within the time-out, from a watcher thread.
class Deadline {
public:
    // The thread starts in the body, once the mutex, the condition and the flag exist. wait_for
    // checks finished_ before it sleeps and after each wake-up, so an early finish is not missed
    // and a spurious wake-up does not cancel. It yields false only when the time is up and
    // finished_ is still unset.
    explicit Deadline(int timeoutMs) : cancellable_(g_cancellable_new()) {
        watcher_ = std::thread([this, timeoutMs] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_; })) {
                g_cancellable_cancel(cancellable_);
            }
        });
    }
    // Wakes the watcher at once instead of sitting out the time-out. The join must come before the
    // unref, since the watcher may be cancelling at that moment.
    ~Deadline() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        watcher_.join();
        g_object_unref(cancellable_);
    }
    // Borrowed: valid only while this Deadline lives.
    GCancellable* cancellable() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable done_;
    // Guarded by mutex_, as the watcher reads it from its own thread.
    bool finished_ = false;
    std::thread watcher_;
};

// Takes over `error` and frees it, so the caller must not use it afterwards; code and message are
// copied first. With a null error the code is -1 and the reason is `what` alone. A call cut off by
// the deadline also ends here, as GLib's cancelled error.
SecretUnavailable unavailable(GError* error, const char* what) {
    SecretUnavailable failure{
        error != nullptr ? error->code : -1,
        QString::fromUtf8(what) +
            (error != nullptr ? QStringLiteral(": ") + QString::fromUtf8(error->message) : QString())};
    if (error != nullptr) g_error_free(error);
    return failure;
}

// The table holds its own copies of the strings, so the byte arrays may go when this returns. The
// caller releases the table.
GHashTable* attributes(const QString& service, const QString& account) {
    const QByteArray serviceBytes = service.toUtf8();
    const QByteArray accountBytes = account.toUtf8();
    return secret_attributes_build(&kSchema, "service", serviceBytes.constData(), "account", accountBytes.constData(),
                                   nullptr);
}

// Blocks the calling thread during each operation. No connection is kept in the object: each call
// fetches the service and drops its reference again.
class SecretServiceStore : public SecretStore {
public:
    explicit SecretServiceStore(int timeoutMs) : timeoutMs_(timeoutMs) {}

    SecretLookup lookup(const QString& service, const QString& account) override {
        // One deadline spans the whole lookup: with 5000 ms, a connection that takes 4000 leaves
        // 1000 for the search.
        const Deadline deadline(timeoutMs_);
        GError* error = nullptr;
        SecretService* secretService = secret_service_get_sync(SECRET_SERVICE_NONE, deadline.cancellable(), &error);
        if (secretService == nullptr) return unavailable(error, "The Secret Service cannot be reached");
        GHashTable* query = attributes(service, account);
        // No SECRET_SEARCH_UNLOCK: a locked collection shows its item without its secret and asks nothing.
        GList* items = secret_service_search_sync(secretService, &kSchema, query,
                                                  static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS),
                                                  deadline.cancellable(), &error);
        // Released before the checks below, so that every return from here on is free of them.
        g_hash_table_unref(query);
        g_object_unref(secretService);
        if (error != nullptr) return unavailable(error, "The keyring search failed");
        // A null list is also what a failed search gives, so the error has to be tested first.
        if (items == nullptr) return SecretNotFound{};
        SecretLookup result = SecretNotFound{};
        // Without SECRET_SEARCH_ALL the search stops at the first match, so the head of the list
        // is the item.
        auto* item = static_cast<SecretItem*>(items->data);
        // Tested before the secret is read: a locked item has none loaded and would otherwise be
        // reported as unreadable. The codes 2 and 3 are set here and do not come from a GError.
        if (secret_item_get_locked(item)) {
            result = SecretUnavailable{2, QStringLiteral("The keyring is locked")};
        } else if (SecretValue* value = secret_item_get_secret(item)) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            // Copies by length, so zero bytes inside the secret survive, and before the value that
            // owns the bytes is released.
            result = QByteArray(bytes, static_cast<qsizetype>(length));
            secret_value_unref(value);
        } else {
            result = SecretUnavailable{3, QStringLiteral("The keyring item holds no readable secret")};
        }
        g_list_free_full(items, g_object_unref);
        return result;
    }

    // An item in the default collection with the same service and account is updated, not doubled.
    std::optional<SecretUnavailable> store(const QString& service, const QString& account, const QString& label,
                                           const QByteArray& secret) override {
        const Deadline deadline(timeoutMs_);
        GError* error = nullptr;
        SecretService* secretService = secret_service_get_sync(SECRET_SERVICE_NONE, deadline.cancellable(), &error);
        if (secretService == nullptr) return unavailable(error, "The Secret Service cannot be reached");
        GHashTable* query = attributes(service, account);
        SecretValue* value = secret_value_new(secret.constData(), secret.size(), "application/octet-stream");
        // Kept in a variable because the call below uses a pointer into it.
        const QByteArray labelBytes = label.toUtf8();
        const gboolean stored =
            secret_service_store_sync(secretService, &kSchema, query, SECRET_COLLECTION_DEFAULT, labelBytes.constData(),
                                      value, deadline.cancellable(), &error);
        secret_value_unref(value);
        g_hash_table_unref(query);
        g_object_unref(secretService);
        // The result was held back until the three references above were released, so failure and
        // success clean up alike.
        if (!stored) return unavailable(error, "The keyring did not store the item");
        return std::nullopt;
    }

private:
    // Milliseconds for one whole lookup() or store(), not for each request inside it.
    int timeoutMs_;
};

}  // namespace

// Does not contact the service; a missing one shows only at the first lookup() or store().
std::unique_ptr<SecretStore> makeSecretServiceStore(int timeoutMs) {
    return std::make_unique<SecretServiceStore>(timeoutMs);
}

}  // namespace tolvane::app::secrets
