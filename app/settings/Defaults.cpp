/*
 * Reads and writes typed preferences in the application's QSettings store. Typed reads go through
 * stored() and writes through put(), which both check the name first. The type a value came back
 * with is then inspected, not converted, so a value of the wrong kind counts as absent. Lists and
 * JSON values take one more step through text.
 */
#include "app/settings/Defaults.h"

#include <QSettings>
#include <QVariant>
#include <charconv>
#include <string>

#include "core/json/JsonReader.h"
#include "core/patchers/AsideCopy.h"

namespace tolvane::app::Defaults {

namespace {

// Objects opened on the same organisation and application share their state within the process, so
// a value written through one short-lived object is seen by the next.
QSettings store() { return QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")); }

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A refused name and a name with nothing stored give the same empty result.
std::optional<QVariant> stored(std::string_view name) {
    if (!isUsableName(name)) return std::nullopt;
    const QVariant value = store().value(fromUtf8(name));
    if (!value.isValid()) return std::nullopt;
    return value;
}

// A refused name drops the write without telling the caller.
void put(std::string_view name, const QVariant& value) {
    if (!isUsableName(name)) return;
    store().setValue(fromUtf8(name), value);
}

// Checking the type matters for hand-edited files: QSettings reads an unquoted value with commas
// as a string list, and that is absent here, not joined or cut.
std::optional<QString> storedText(std::string_view name) {
    const auto value = stored(name);
    if (!value || value->typeId() != QMetaType::QString) return std::nullopt;
    return value->toString();
}

std::optional<json::JsonValue> storedJson(std::string_view name) {
    const auto value = storedText(name);
    if (!value) return std::nullopt;
    return json::try_parse_json(value->toStdString());
}

void putJson(std::string_view name, const json::JsonValue& value) { put(name, fromUtf8(value.to_json_string())); }

}  // namespace

// Dots carry no meaning for QSettings, so "tolvane.web.adblock" passes as one flat name, while
// "a/b" would be key b in group a.
bool isUsableName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

bool containsName(std::string_view name) { return isUsableName(name) && store().contains(fromUtf8(name)); }

void removeName(std::string_view name) {
    if (isUsableName(name)) store().remove(fromUtf8(name));
}

// The QVariant is written back untouched, so the copy keeps its type, and the original stays under
// its own name.
std::optional<std::string> copyAsideName(std::string_view name, std::chrono::system_clock::time_point now) {
    const auto value = stored(name);
    if (!value) return std::nullopt;
    std::string aside = patchers::asideName(std::filesystem::path(std::string(name)), now).string();
    put(aside, *value);
    return aside;
}

// Both forms are needed, since a bool that has been through a text settings file comes back as
// text. "1" and "TRUE" give none.
std::optional<bool> storedFlag(const prefs::FlagKey& key) {
    const auto value = stored(key.name);
    if (!value) return std::nullopt;
    if (value->typeId() == QMetaType::Bool) return value->toBool();
    if (value->typeId() == QMetaType::QString) {
        const QString text = value->toString();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

// An absent flag and an unreadable one look alike here; storedFlag tells a stored value from the
// fallback.
bool read(const prefs::FlagKey& key) { return storedFlag(key).value_or(key.fallback); }

void write(const prefs::FlagKey& key, bool value) { put(key.name, value); }

std::optional<QString> read(const prefs::TextKey& key) { return storedText(key.name); }

void write(const prefs::TextKey& key, const QString& value) { put(key.name, value); }

std::optional<std::int64_t> read(const prefs::IntegerKey& key) {
    const auto value = stored(key.name);
    if (!value) return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return value->toLongLong();
    case QMetaType::QString: {
        const std::string digits = value->toString().toStdString();
        std::int64_t number = 0;
        const char* end = digits.data() + digits.size();
        // The number must use up the whole text and fit 64 bits: "-5" gives -5, while "42px" stops
        // early, and "+42", " 42" and an overflowing number are also absent.
        const auto [stop, error] = std::from_chars(digits.data(), end, number);
        if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
        return number;
    }
    default: return std::nullopt;
    }
}

// The explicit type makes the variant a LongLong, which the read accepts; where std::int64_t is
// long, the plain value would have a type the read does not list.
void write(const prefs::IntegerKey& key, std::int64_t value) { put(key.name, QVariant::fromValue<qlonglong>(value)); }

std::optional<QStringList> read(const prefs::TextListKey& key) {
    const auto document = storedJson(key.name);
    // Only an array counts as a list. An empty array gives an empty list, which callers can tell
    // from an absent one.
    if (!document || document->as_array() == nullptr) return std::nullopt;
    QStringList values;
    for (const json::JsonValue& element : *document->as_array()) {
        if (const auto piece = element.as_str()) values.push_back(fromUtf8(*piece));
    }
    return values;
}

void write(const prefs::TextListKey& key, const QStringList& values) {
    json::JsonValue array = json::JsonValue::array();
    for (const QString& value : values) array.push(value.toStdString());
    putJson(key.name, array);
}

std::optional<json::JsonValue> read(const prefs::JsonKey& key) { return storedJson(key.name); }

void write(const prefs::JsonKey& key, const json::JsonValue& value) { putJson(key.name, value); }

}  // namespace tolvane::app::Defaults
