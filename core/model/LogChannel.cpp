/*
 * Translates log channels to their JSON text and back through one shared table, which keeps the
 * two directions in step. The plain lookup reports an unknown text as absent, and the JSON reader
 * turns that absence into a DecodeError.
 */
#include "core/model/LogChannel.h"

#include <array>
#include <string>
#include <utility>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {
namespace {

// A new channel needs a row here: without one, textForm falls through to its empty result and the
// text cannot be read back.
constexpr std::array<std::pair<LogChannel, std::string_view>, 4> kTexts = {{{LogChannel::stdout_, "stdout"},
                                                                            {LogChannel::stderr_, "stderr"},
                                                                            {LogChannel::guestConsole, "guestConsole"},
                                                                            {LogChannel::supervisor, "supervisor"}}};

}  // namespace

std::string_view textForm(LogChannel channel) {
    for (const auto& [value, text] : kTexts) {
        if (value == channel) return text;
    }
    // Reached only for a value without a row, such as an integer cast to the enum.
    return {};
}

std::optional<LogChannel> logChannelFromText(std::string_view text) {
    for (const auto& [value, candidate] : kTexts) {
        if (candidate == text) return value;
    }
    return std::nullopt;
}

json::JsonValue toJson(LogChannel channel) { return json::JsonValue(textForm(channel)); }

LogChannel logChannelFromJson(const json::JsonValue& value) {
    const std::string text = requireString(value);
    if (const auto channel = logChannelFromText(text)) return *channel;
    throw DecodeError(DecodeError::Kind::dataCorrupted,
                      "Cannot initialize LogChannel from invalid String value " + text);
}

}  // namespace tolvane::model
