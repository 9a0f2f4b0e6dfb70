#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/json/JsonValue.h"

// The application's preferences: the one place that reads and writes QSettings (organisation "Tolvane",
// application "Tolvane Studio"). Keys are the "tolvane.…" names as they stand.
//
// Read rules, so that a hand-edited or foreign value never turns into a surprise:
// - a flag reads back only from a stored bool or the exact text "true" or "false";
// - a whole number only from a stored integer or its plain decimal text;
// - lists and structured values are stored as one JSON text (their own keys may hold "/", which QSettings
//   would take for groups) and read back through the core's JSON reader.
// Anything else reads as absent. A key that holds "/" or "\" is refused: it is never read or written.
// Safe from any thread (each call uses its own QSettings object).
namespace tolvane::app::Defaults {

bool isUsableKey(const QString& key);

bool contains(const QString& key);
void remove(const QString& key);

std::optional<bool> flag(const QString& key);
bool flag(const QString& key, bool fallback);
void setFlag(const QString& key, bool value);

std::optional<QString> text(const QString& key);
void setText(const QString& key, const QString& value);

std::optional<std::int64_t> integer(const QString& key);
void setInteger(const QString& key, std::int64_t value);

// A list of texts kept as a JSON array; the elements that are not texts are skipped on reading.
std::optional<QStringList> textList(const QString& key);
void setTextList(const QString& key, const QStringList& values);

// Any JSON value kept as its compact text.
std::optional<json::JsonValue> jsonValue(const QString& key);
void setJsonValue(const QString& key, const json::JsonValue& value);

}  // namespace tolvane::app::Defaults
