#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emu/core/ConsoleCore.h"
#include "emu/libretro/SymbolLookup.h"

namespace zentaris::libretro {

// A libretro core file loaded with one game and driven as a console core. Its callbacks live in the
// process-wide callback state, so it works correctly only while it is the most recently loaded libretro
// core: drop one before loading the next. Every call comes from one thread (a hardware core's OpenGL
// context is current on that thread only).
class LibretroDynamicCore final : public ConsoleCore {
public:
    // Opens the core, checks it speaks version 1 of the interface, installs the host's callbacks, initialises
    // it and loads the game: from `game_bytes` when they are not empty (the path, or "memory.rom", is passed
    // along), else by `game_path` alone.
    static Outcome<std::unique_ptr<LibretroDynamicCore>> load(const std::filesystem::path& core_path,
                                                              formats::ConsoleSystem system, std::string title,
                                                              const std::optional<std::filesystem::path>& game_path,
                                                              std::vector<std::uint8_t> game_bytes);

    // Unloads in this order: the OpenGL context (the core's context_destroy), the game, the core, the file.
    ~LibretroDynamicCore() override;
    LibretroDynamicCore(const LibretroDynamicCore&) = delete;
    LibretroDynamicCore& operator=(const LibretroDynamicCore&) = delete;

    std::string core_id() const override { return core_id_; }
    formats::ConsoleSystem system() const override { return system_; }
    std::string title() const override { return title_; }
    double target_fps() const override { return target_fps_; }
    double sample_rate() const override { return sample_rate_; }
    void reset() override;
    void set_input(std::uint32_t port, PadInput input) override;
    void step_frame() override { step_frame_dirty(); }
    bool step_frame_dirty() override;
    const Framebuffer& framebuffer() const override { return framebuffer_; }
    std::vector<std::int16_t> drain_audio_samples() override;
    Outcome<std::vector<std::uint8_t>> save_state() override;
    FailureText load_state(std::span<const std::uint8_t> bytes) override;
    std::uint64_t frame_count() const override { return frame_count_; }

    struct EntryPoints {
        void (*retro_deinit)() = nullptr;
        void (*retro_reset)() = nullptr;
        void (*retro_run)() = nullptr;
        void (*retro_unload_game)() = nullptr;
        std::size_t (*retro_serialize_size)() = nullptr;
        bool (*retro_serialize)(void*, std::size_t) = nullptr;
        bool (*retro_unserialize)(const void*, std::size_t) = nullptr;
    };

private:
    LibretroDynamicCore() = default;

    std::string core_id_;
    std::string title_;
    Framebuffer framebuffer_;
    EntryPoints entry_;
    LibraryHandle library_;
    // The game's bytes and path stay alive for the core's whole life: a core may keep reading what it was given.
    std::vector<std::uint8_t> game_bytes_;
    std::string game_path_text_;
    double target_fps_ = 60.0;
    double sample_rate_ = 48000.0;
    std::uint64_t frame_count_ = 0;
    formats::ConsoleSystem system_ = formats::ConsoleSystem::Unknown;
};

// "libretro:" and the core's name in ASCII lower case with every space written as "_".
std::string libretro_core_id(std::string_view name);

}  // namespace zentaris::libretro
