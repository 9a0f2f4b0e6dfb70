/*
 * Replaces the desktop's keyring in tests, which can reach into its public members to plant or
 * remove secrets, lock it between two calls and see how often it was used.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>

#include "app/platform/secrets/SecretStore.h"

namespace tolvane::testing {

// A keyring in memory: items by service and account, and a switch that makes every call unavailable (locked).
class FakeSecretStore : public app::secrets::SecretStore {
public:
    app::secrets::SecretLookup lookup(const QString& service, const QString& account) override {
        // Counted first, so refused calls count as well.
        ++lookups;
        if (locked) return app::secrets::SecretUnavailable{2, QStringLiteral("locked")};
        const auto found = items.find({service, account});
        if (found == items.end()) return app::secrets::SecretNotFound{};
        return found->second;
    }
    // A second secret for the same pair replaces the first; nullopt means stored. The unnamed
    // third argument is ignored.
    std::optional<app::secrets::SecretUnavailable> store(const QString& service, const QString& account, const QString&,
                                                         const QByteArray& secret) override {
        ++stores;
        if (locked) return app::secrets::SecretUnavailable{2, QStringLiteral("locked")};
        items[{service, account}] = secret;
        return std::nullopt;
    }

    std::map<std::pair<QString, QString>, QByteArray> items;
    bool locked = false;
    int lookups = 0;
    int stores = 0;
};

}  // namespace tolvane::testing
