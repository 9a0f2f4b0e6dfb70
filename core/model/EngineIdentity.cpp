/*
 * Maps the engine, architecture and graphics backend enums to their text forms and back, and
 * builds the JSON conversions on top of that. One table per enum serves both directions, so
 * writing and exact reading cannot drift apart. Lenient spellings are handled before the table
 * lookup and only for callers that ask for them; JSON decoding uses the exact forms. The chip
 * labels are separate display texts that no parser here accepts as a rule of its own.
 */
#include "core/model/EngineIdentity.h"

#include <string>
#include <utility>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {
namespace {

// Pairs an enumerator with its text. Enumerators and texts must both be unique within a table,
// since either lookup returns the first match. N has to be raised along with a new entry.
template <typename Enum, std::size_t N>
using TextTable = std::array<std::pair<Enum, std::string_view>, N>;

constexpr TextTable<EngineID, 2> kEngineTexts = {{{EngineID::wine, "wine"}, {EngineID::vm, "vm"}}};
constexpr TextTable<CPUArchitecture, 2> kArchitectureTexts = {
    {{CPUArchitecture::arm64, "arm64"}, {CPUArchitecture::x86_64, "x86_64"}}};
// A new backend needs an entry here, or textForm returns an empty view for it and its text cannot
// be parsed. It also needs a case in chipLabel.
constexpr TextTable<GraphicsBackendID, 6> kBackendTexts = {{{GraphicsBackendID::recommended, "recommended"},
                                                            {GraphicsBackendID::d3dMetal, "d3dMetal"},
                                                            {GraphicsBackendID::dxmt, "dxmt"},
                                                            {GraphicsBackendID::dxvk, "dxvk"},
                                                            {GraphicsBackendID::venus, "venus"},
                                                            {GraphicsBackendID::tltr, "tltr"}}};

// Scans the table in order. The returned view refers to a string literal, so it stays valid after
// the call; a value without an entry gives an empty view instead of an error.
template <typename Enum, std::size_t N>
std::string_view textOf(const TextTable<Enum, N>& table, Enum value) {
    for (const auto& [candidate, text] : table) {
        if (candidate == value) return text;
    }
    return {};
}

// The reverse scan compares whole texts and is case-sensitive: "vm" finds EngineID::vm, while "VM"
// gives nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const TextTable<Enum, N>& table, std::string_view text) {
    for (const auto& [value, candidate] : table) {
        if (candidate == text) return value;
    }
    return std::nullopt;
}

// Shared by the JSON readers. A value that is not a string already fails in requireString; a
// string that fromText does not know becomes a dataCorrupted error that quotes the text and the
// type name.
template <typename Enum>
Enum decodeText(const json::JsonValue& value, std::optional<Enum> (*fromText)(std::string_view),
                std::string_view type) {
    const std::string text = requireString(value);
    if (const auto parsed = fromText(text)) return *parsed;
    throw DecodeError(DecodeError::Kind::dataCorrupted,
                      "Cannot initialize " + std::string(type) + " from invalid String value " + text);
}

}  // namespace

std::string_view textForm(EngineID engine) { return textOf(kEngineTexts, engine); }
std::string_view textForm(CPUArchitecture architecture) { return textOf(kArchitectureTexts, architecture); }
std::string_view textForm(GraphicsBackendID backend) { return textOf(kBackendTexts, backend); }

std::optional<EngineID> engineIDFromText(std::string_view text) { return valueOf(kEngineTexts, text); }

// The lenient names are extra, not a replacement: "aarch64" returns at once, while "arm64" falls
// through to the table in either mode.
std::optional<CPUArchitecture> architectureFromText(std::string_view text, NameSpelling spelling) {
    if (spelling == NameSpelling::lenient) {
        if (text == "aarch64") return CPUArchitecture::arm64;
        if (text == "x64") return CPUArchitecture::x86_64;
    }
    return valueOf(kArchitectureTexts, text);
}

std::optional<GraphicsBackendID> graphicsBackendFromText(std::string_view text, NameSpelling spelling) {
    // Differs from the exact form "d3dMetal" only in the case of one letter, which the table
    // comparison would reject.
    if (spelling == NameSpelling::lenient && text == "d3dmetal") return GraphicsBackendID::d3dMetal;
    return valueOf(kBackendTexts, text);
}

std::string_view chipLabel(EngineID engine) { return engine == EngineID::wine ? "Wine Engine" : "SteamOS VM"; }

std::string_view chipLabel(GraphicsBackendID backend) {
    switch (backend) {
    case GraphicsBackendID::recommended: return "Recommended";
    case GraphicsBackendID::d3dMetal: return "D3DMetal";
    case GraphicsBackendID::dxmt: return "DXMT";
    case GraphicsBackendID::dxvk: return "DXVK";
    case GraphicsBackendID::venus: return "Venus";
    case GraphicsBackendID::tltr: return "TLTR";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new backend has no label.
    return {};
}

json::JsonValue toJson(EngineID engine) { return json::JsonValue(textForm(engine)); }
json::JsonValue toJson(CPUArchitecture architecture) { return json::JsonValue(textForm(architecture)); }
json::JsonValue toJson(GraphicsBackendID backend) { return json::JsonValue(textForm(backend)); }

EngineID engineIDFromJson(const json::JsonValue& value) {
    return decodeText<EngineID>(value, engineIDFromText, "EngineID");
}

CPUArchitecture architectureFromJson(const json::JsonValue& value) {
    return decodeText<CPUArchitecture>(
        value, [](std::string_view text) { return architectureFromText(text); }, "CPUArchitecture");
}

GraphicsBackendID graphicsBackendFromJson(const json::JsonValue& value) {
    return decodeText<GraphicsBackendID>(
        value, [](std::string_view text) { return graphicsBackendFromText(text); }, "GraphicsBackendID");
}

}  // namespace tolvane::model
