#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/emu/libretro/fixtures/FixtureControl.h"
#include "tests/support/TempDir.h"

namespace zentaris::libretro::testing {

inline std::filesystem::path fixture_core_path(const std::string& name) {
    return std::filesystem::path(TOLVANE_BINARY_DIR) / "tests" / "libretro-fixtures" / (name + ".so");
}

// The test's own handle on a fixture core file: the host opens the same loaded object, so what the test
// writes into the core's exported variables is what the core sees.
class FixtureHandle {
public:
    explicit FixtureHandle(const std::string& name) : path_(fixture_core_path(name)) {
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) ADD_FAILURE() << "cannot open fixture " << path_ << ": " << dlerror();
    }
    ~FixtureHandle() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    FixtureHandle(const FixtureHandle&) = delete;
    FixtureHandle& operator=(const FixtureHandle&) = delete;

    const std::filesystem::path& path() const { return path_; }

    template <typename T>
    T& variable(const char* name) const {
        return *static_cast<T*>(dlsym(handle_, name));
    }
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }

private:
    std::filesystem::path path_;
    void* handle_ = nullptr;
};

// The software fixture with sensible settings and empty observations.
class SoftwareFixture : public FixtureHandle {
public:
    explicit SoftwareFixture(const std::string& name = "fixture_soft") : FixtureHandle(name) {
        settings() = fixture_settings{};
        settings().pixel_format = 1;
        settings().width = 4;
        settings().height = 2;
        settings().pixel = 0x00102030;
        settings().frames_per_run = 1;
        settings().base_width = 256;
        settings().base_height = 240;
        settings().fps = 60.0;
        settings().sample_rate = 44100.0;
        settings().serialize_size = 8;
        observed() = fixture_observed{};
    }
    fixture_settings& settings() const { return variable<fixture_settings>("fixture_settings"); }
    fixture_observed& observed() const { return variable<fixture_observed>("fixture_observed"); }
};

// Sets an environment variable (or removes it) for the life of the object, then puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Keeps the host's System and Saves folders inside a temporary data folder.
class LibretroHostTest : public ::testing::Test {
protected:
    tolvane::testing::TempDir data_;
    ScopedEnvironment xdg_{"XDG_DATA_HOME", data_.path().string()};
};

}  // namespace zentaris::libretro::testing
