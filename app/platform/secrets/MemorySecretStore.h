#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "app/platform/secrets/SecretStore.h"

namespace tolvane::app::secrets {

// Secrets held in memory for the life of the object: nothing reaches the keyring or a file. For runs that must
// leave the user's keyring alone (the screenshot run's private profile).
class MemorySecretStore : public SecretStore {
public:
    SecretLookup lookup(const QString& service, const QString& account) override {
        const std::lock_guard lock(mutex_);
        const auto found = items_.find({service, account});
        if (found == items_.end()) return SecretNotFound{};
        return found->second;
    }
    std::optional<SecretUnavailable> store(const QString& service, const QString& account, const QString&,
                                           const QByteArray& secret) override {
        const std::lock_guard lock(mutex_);
        items_[{service, account}] = secret;
        return std::nullopt;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<QString, QString>, QByteArray> items_;
};

}  // namespace tolvane::app::secrets
