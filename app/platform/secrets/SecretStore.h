#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace tolvane::app::secrets {

// Why a secret could not be reached: the store is missing, locked, refused or did not answer in time. `code` is
// the store's own code where it gives one; `reason` is for the user and never holds a secret.
struct SecretUnavailable {
    int code = 0;
    QString reason;
};

struct SecretNotFound {};

// The outcome of a lookup: the bytes, no such item, or the store cannot be asked now.
using SecretLookup = std::variant<QByteArray, SecretNotFound, SecretUnavailable>;

// One item of the user's protected secret store, named by a service and an account. Nothing here ever deletes
// an item, unlocks a locked store or writes a secret anywhere else.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Looks the item up without unlocking anything: a locked store is unavailable, never a prompt.
    virtual SecretLookup lookup(const QString& service, const QString& account) = 0;
    // Adds the item; an error when it could not be stored.
    virtual std::optional<SecretUnavailable> store(const QString& service, const QString& account, const QString& label,
                                                   const QByteArray& secret) = 0;
};

// The desktop's Secret Service (the keyring) over libsecret, each call bounded by `timeoutMs`.
std::unique_ptr<SecretStore> makeSecretServiceStore(int timeoutMs = 5000);

}  // namespace tolvane::app::secrets
