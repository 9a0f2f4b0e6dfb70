/*
 * Lets tests start the Python fixture script through the shell and load the JSON it writes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {

// Runs tests/core/steam/steam_fixtures.py (python3-vdf from Debian) with `arguments`; its standard output goes
// to `output` when given.
inline void runSteamFixtures(const std::string& arguments, const std::filesystem::path& output = {}) {
    const std::string script = testDataPath("core/steam/steam_fixtures.py").string();
    // The arguments reach the shell as they are, so callers must quote their own paths.
    std::string command = "/usr/bin/python3 '" + script + "' " + arguments;
    if (!output.empty()) command += " > '" + output.string() + "'";
    // A failure returns from this helper alone; the calling test carries on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

inline json::JsonValue readJsonFile(const std::filesystem::path& path) {
    const std::optional<json::JsonValue> value = json::try_parse_json(readFile(path));
    if (!value) ADD_FAILURE() << "not JSON: " << path;
    // After a recorded failure the caller still gets a default value.
    return value.value_or(json::JsonValue());
}

}  // namespace tolvane::testing
