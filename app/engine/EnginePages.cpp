/*
 * Chooses each engine's page from its preference, falling back to the built-in address when the
 * stored text does not qualify.
 */
#include "app/engine/EnginePages.h"

#include "app/settings/Defaults.h"

namespace tolvane::app::EnginePages {
namespace {

QUrl configured(const prefs::TextKey& key, const char* builtIn) {
    if (const auto text = Defaults::read(key)) {
        const QUrl address(*text, QUrl::StrictMode);
        const bool web = address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http");
        // Validity alone is not enough: "example.org" parses as a valid relative address, with
        // neither scheme nor host.
        if (address.isValid() && web && !address.host().isEmpty()) return address;
    }
    return QUrl(QString::fromLatin1(builtIn));
}

}  // namespace

QUrl crossOver() { return configured(prefs::kCrossOverPageURL, "https://www.codeweavers.com/crossover"); }

QUrl whisky() { return configured(prefs::kWhiskyPageURL, "https://getwhisky.app"); }

}  // namespace tolvane::app::EnginePages
