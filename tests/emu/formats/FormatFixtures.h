/*
 * Supplies the format tests with input. Image assembles bytes at chosen offsets, and param_sfo and
 * saturnTrack build on it for two particular formats. writeBytes and readBytes move such data to
 * and from disk. runTool starts an external program, captures what it prints and waits for it, so
 * a test can check the status before using the file the program made.
 */
#pragma once

// Helpers shared by the format tests: byte images built from documented header layouts, PARAM.SFO tables,
// and Debian tools run with argument lists to make real fixtures.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// POSIX leaves this declaration to the program. runTool passes it on so that the child inherits
// the environment of the test.
extern char** environ;

namespace zentaris::formats::testing {

// A zero-filled byte buffer that grows when a write passes its end. Writers return the image
// itself, so they can be chained. Tests of minimum lengths must keep their writes inside the size
// they ask for, or the image silently becomes longer.
class Image {
public:
    explicit Image(std::size_t size = 0) : bytes_(size, 0) {}

    // Copies the characters without a terminator. A literal is cut at its first zero byte, so text
    // containing zeros needs a string_view with an explicit length.
    Image& put(std::size_t offset, std::string_view text) {
        grow(offset + text.size());
        for (std::size_t i = 0; i < text.size(); ++i) bytes_[offset + i] = static_cast<std::uint8_t>(text[i]);
        return *this;
    }
    Image& u8(std::size_t offset, std::uint8_t value) {
        grow(offset + 1);
        bytes_[offset] = value;
        return *this;
    }
    Image& u16le(std::size_t offset, std::uint16_t v) { return u8(offset, v & 0xFF).u8(offset + 1, v >> 8); }
    Image& u16be(std::size_t offset, std::uint16_t v) { return u8(offset, v >> 8).u8(offset + 1, v & 0xFF); }
    // Built from two 16-bit writes, low half first: 0x10000 becomes 00 00 01 00. The big-endian
    // version writes the high half first.
    Image& u32le(std::size_t offset, std::uint32_t v) { return u16le(offset, v & 0xFFFF).u16le(offset + 2, v >> 16); }
    Image& u32be(std::size_t offset, std::uint32_t v) { return u16be(offset, v >> 16).u16be(offset + 2, v & 0xFFFF); }
    Image& u64le(std::size_t offset, std::uint64_t v) {
        return u32le(offset, v & 0xFFFFFFFF).u32le(offset + 4, v >> 32);
    }
    Image& u64be(std::size_t offset, std::uint64_t v) {
        return u32be(offset, v >> 32).u32be(offset + 4, v & 0xFFFFFFFF);
    }
    // The argument must not be this image's own bytes(), since a vector cannot insert a range of
    // itself.
    Image& append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    // Unlike a write, this can also shorten the image.
    Image& resize(std::size_t size) {
        bytes_.resize(size, 0);
        return *this;
    }

    // Refers to the live buffer, so later writes show through it, and it must not outlive the
    // image.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    void grow(std::size_t size) {
        if (bytes_.size() < size) bytes_.resize(size, 0);
    }
    std::vector<std::uint8_t> bytes_;
};

// A PARAM.SFO table with text entries (format 0x0204) in the order given.
inline Image param_sfo(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string keys;
    std::string data;
    Image index;
    // Keys and values are collected while the index is written, so their current sizes are the
    // offsets of the next entry. After TITLE with the value Demo, the second entry gets key offset
    // 6 and data offset 5, terminators included.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        const std::size_t at = 0x14 + 16 * i;
        index.u16le(at, static_cast<std::uint16_t>(keys.size()));
        index.u16le(at + 2, 0x0204);
        // The used length and the reserved length are equal, both counting the terminating zero,
        // so values are packed without padding.
        index.u32le(at + 4, static_cast<std::uint32_t>(value.size() + 1));
        index.u32le(at + 8, static_cast<std::uint32_t>(value.size() + 1));
        index.u32le(at + 12, static_cast<std::uint32_t>(data.size()));
        keys += key;
        keys += '\0';
        data += value;
        data += '\0';
    }
    // The tables follow the 0x14-byte header and the 16-byte index entries. With the single entry
    // TITLE, keys start at 0x24 and data at 0x2A.
    const std::size_t key_table = 0x14 + 16 * entries.size();
    const std::size_t data_table = key_table + keys.size();
    Image table = index;
    table.put(0, std::string_view("\0PSF", 4)).u32le(4, 0x0101).u32le(8, static_cast<std::uint32_t>(key_table));
    table.u32le(0x0C, static_cast<std::uint32_t>(data_table)).u32le(0x10, static_cast<std::uint32_t>(entries.size()));
    table.put(key_table, keys).put(data_table, data);
    return table;
}

// A Sega Saturn disc header, so a track is identified by its content.
inline std::string saturnTrack(std::string_view title = "DISC") {
    Image track(0x200);
    track.put(0, "SEGA SEGASATURN ").put(0x20, "T-12345G  ").put(0x60, title);
    return track.str();
}

// Creates missing parent folders and replaces an existing file.
inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The status stays -1 when the program could not be started or did not exit normally; otherwise it
// is the exit code.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs a program found on PATH with an argument list (no shell), collecting standard output and error.
inline ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // An empty standard input keeps a tool that asks a question from waiting for ever.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which therefore must stay unchanged during the
    // call. The list needs at least the program name.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end before reading. While it stays open, read() would never
    // report the end of the output.
    close(pipeFds[1]);
    ToolRun run;
    char buffer[4096];
    ssize_t got = 0;
    // Output is drained before waiting for the child. Waiting first could hang both sides once the
    // output fills the pipe.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    // With no child started there is nothing to wait for, and the status is still -1.
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Stream buffer iterators read raw bytes without skipping whitespace. A file that cannot be opened
// gives an empty vector.
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zentaris::formats::testing
