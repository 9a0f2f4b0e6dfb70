#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/json/JsonValue.h"

// The closed sets that name an engine, a processor architecture and a Direct3D translation path.
namespace tolvane::model {

enum class EngineID { wine, vm };
enum class CPUArchitecture { arm64, x86_64 };
enum class GraphicsBackendID { recommended, d3dMetal, dxmt, dxvk, venus, tltr };

inline constexpr std::array<EngineID, 2> kAllEngineIDs = {EngineID::wine, EngineID::vm};
inline constexpr std::array<GraphicsBackendID, 6> kAllGraphicsBackends = {
    GraphicsBackendID::recommended, GraphicsBackendID::d3dMetal, GraphicsBackendID::dxmt,
    GraphicsBackendID::dxvk,        GraphicsBackendID::venus,    GraphicsBackendID::tltr};

// The application reads only the exact text forms. The C interface also accepts the spellings other tools
// use: "aarch64", "x64" and "d3dmetal".
enum class NameSpelling { exact, lenient };

std::string_view textForm(EngineID engine);
std::string_view textForm(CPUArchitecture architecture);
std::string_view textForm(GraphicsBackendID backend);

std::optional<EngineID> engineIDFromText(std::string_view text);
std::optional<CPUArchitecture> architectureFromText(std::string_view text, NameSpelling spelling = NameSpelling::exact);
std::optional<GraphicsBackendID> graphicsBackendFromText(std::string_view text,
                                                         NameSpelling spelling = NameSpelling::exact);

// Labels of the library's route chips.
std::string_view chipLabel(EngineID engine);
std::string_view chipLabel(GraphicsBackendID backend);

json::JsonValue toJson(EngineID engine);
json::JsonValue toJson(CPUArchitecture architecture);
json::JsonValue toJson(GraphicsBackendID backend);
// Throw DecodeError (corrupted data) for a string that is not an exact text form.
EngineID engineIDFromJson(const json::JsonValue& value);
CPUArchitecture architectureFromJson(const json::JsonValue& value);
GraphicsBackendID graphicsBackendFromJson(const json::JsonValue& value);

}  // namespace tolvane::model
