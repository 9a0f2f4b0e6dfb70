#include "app/settings/Defaults.h"

#include <QSettings>
#include <QVariant>
#include <charconv>
#include <string>

#include "core/json/JsonReader.h"

namespace tolvane::app::Defaults {

namespace {

QSettings store() { return QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")); }

std::optional<QVariant> stored(const QString& key) {
    if (!isUsableKey(key)) return std::nullopt;
    const QVariant value = store().value(key);
    if (!value.isValid()) return std::nullopt;
    return value;
}

void put(const QString& key, const QVariant& value) {
    if (!isUsableKey(key)) return;
    store().setValue(key, value);
}

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool isUsableKey(const QString& key) {
    return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\'));
}

bool contains(const QString& key) { return isUsableKey(key) && store().contains(key); }

void remove(const QString& key) {
    if (isUsableKey(key)) store().remove(key);
}

std::optional<bool> flag(const QString& key) {
    const auto value = stored(key);
    if (!value) return std::nullopt;
    if (value->typeId() == QMetaType::Bool) return value->toBool();
    if (value->typeId() == QMetaType::QString) {
        const QString text = value->toString();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

bool flag(const QString& key, bool fallback) { return flag(key).value_or(fallback); }

void setFlag(const QString& key, bool value) { put(key, value); }

std::optional<QString> text(const QString& key) {
    const auto value = stored(key);
    if (!value || value->typeId() != QMetaType::QString) return std::nullopt;
    return value->toString();
}

void setText(const QString& key, const QString& value) { put(key, value); }

std::optional<std::int64_t> integer(const QString& key) {
    const auto value = stored(key);
    if (!value) return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value->toLongLong();
    case QMetaType::QString: {
        const std::string digits = value->toString().toStdString();
        std::int64_t number = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, number);
        if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
        return number;
    }
    default:
        return std::nullopt;
    }
}

void setInteger(const QString& key, std::int64_t value) { put(key, QVariant::fromValue<qlonglong>(value)); }

std::optional<QStringList> textList(const QString& key) {
    const auto document = jsonValue(key);
    if (!document || document->as_array() == nullptr) return std::nullopt;
    QStringList values;
    for (const json::JsonValue& element : *document->as_array()) {
        if (const auto piece = element.as_str()) values.push_back(fromUtf8(std::string(*piece)));
    }
    return values;
}

void setTextList(const QString& key, const QStringList& values) {
    json::JsonValue array = json::JsonValue::array();
    for (const QString& value : values) array.push(value.toStdString());
    setJsonValue(key, array);
}

std::optional<json::JsonValue> jsonValue(const QString& key) {
    const auto value = text(key);
    if (!value) return std::nullopt;
    return json::try_parse_json(value->toStdString());
}

void setJsonValue(const QString& key, const json::JsonValue& value) { setText(key, fromUtf8(value.to_json_string())); }

}  // namespace tolvane::app::Defaults
