#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace tolvane::app::webgames {

// The value whose raw text is exactly `raw`, for an enumeration listed in `values` with its texts at the same
// places in `texts`.
template <typename Value, std::size_t Count>
std::optional<Value> valueNamed(std::string_view raw, const std::array<Value, Count>& values,
                                const std::array<std::string_view, Count>& texts) {
    const auto found = std::find(texts.begin(), texts.end(), raw);
    if (found == texts.end()) return std::nullopt;
    return values[static_cast<std::size_t>(found - texts.begin())];
}

// A raw text (UTF-8) as the views show it.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The raw texts of `values`, in their order, as a menu or picker lists them.
template <typename Values>
QStringList rawTexts(const Values& values) {
    QStringList texts;
    for (const auto value : values) texts.append(qtText(rawValue(value)));
    return texts;
}

}  // namespace tolvane::app::webgames
