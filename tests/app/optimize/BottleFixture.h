/*
 * Builds a bottle tree in a temporary folder by running a Python script, then loads the
 * expected.json the script leaves there, so tests compare against values written together with the
 * files.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/json/JsonReader.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize::testing {

// A fake bottle tree written by bottle_fixtures.py (python3-vdf) and what the readers must find in it.
class BottleFixture {
public:
    BottleFixture() {
        const std::string script = tolvane::testing::testDataPath("app/optimize/bottle_fixtures.py").string();
        const std::string command = "/usr/bin/python3 '" + script + "' '" + dir_.path().string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // If the file does not parse, an empty object stands in and the lookups below find no
        // members.
        expected_ = json::try_parse_json(tolvane::testing::readFile(dir_.path() / "expected.json"))
                        .value_or(json::JsonValue::object());
    }

    const json::JsonValue& expected() const { return expected_; }
    // The member must exist and hold a string; the lookup is dereferenced without a check.
    std::filesystem::path path(const char* member) const { return std::string(*expected_.get(member)->as_str()); }
    std::filesystem::path root(std::size_t index) const {
        return std::string(*(*expected_.get("roots")->as_array())[index].as_str());
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    tolvane::testing::TempDir dir_;
    json::JsonValue expected_;
};

}  // namespace tolvane::app::optimize::testing
