#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/PreferenceKeys.h"
#include "core/json/JsonValue.h"

// The application's preferences: the one place that reads and writes QSettings (organisation "Tolvane",
// application "Tolvane Studio"), always through a key of PreferenceKeys.h, whose type decides how the value is
// stored and read.
//
// Read rules, so that a hand-edited or foreign value never turns into a surprise:
// - a flag reads back only from a stored bool or the exact text "true" or "false", else as its key's fallback;
// - a whole number only from a stored integer or its plain decimal text;
// - lists and structured values are stored as one JSON text (their own keys may hold "/", which QSettings
//   would take for groups) and read back through the core's JSON reader.
// Anything else reads as absent. A name that holds "/" or "\" is refused: it is never read or written.
// Safe from any thread (each call uses its own QSettings object).
namespace tolvane::app::Defaults {

bool isUsableName(std::string_view name);
bool containsName(std::string_view name);
void removeName(std::string_view name);

template <typename Key>
bool contains(const Key& key) {
    return containsName(key.name);
}
template <typename Key>
void remove(const Key& key) {
    removeName(key.name);
}

// Copies what is stored under the name, exactly as stored, to "<name>.unreadable-<UTC stamp>", so that a value
// which could not be read in full is not lost when the next write replaces it. Returns the copy's name; none
// when nothing is stored.
std::optional<std::string> copyAsideName(std::string_view name, std::chrono::system_clock::time_point now);

template <typename Key>
std::optional<std::string> copyAside(const Key& key, std::chrono::system_clock::time_point now) {
    return copyAsideName(key.name, now);
}

// The stored flag, or none when absent or unreadable.
std::optional<bool> storedFlag(const prefs::FlagKey& key);
// The stored flag, else the key's fallback.
bool read(const prefs::FlagKey& key);
void write(const prefs::FlagKey& key, bool value);

std::optional<QString> read(const prefs::TextKey& key);
void write(const prefs::TextKey& key, const QString& value);

std::optional<std::int64_t> read(const prefs::IntegerKey& key);
void write(const prefs::IntegerKey& key, std::int64_t value);

// A list of texts kept as a JSON array; the elements that are not texts are skipped on reading.
std::optional<QStringList> read(const prefs::TextListKey& key);
void write(const prefs::TextListKey& key, const QStringList& values);

// Any JSON value kept as its compact text.
std::optional<json::JsonValue> read(const prefs::JsonKey& key);
void write(const prefs::JsonKey& key, const json::JsonValue& value);

}  // namespace tolvane::app::Defaults
