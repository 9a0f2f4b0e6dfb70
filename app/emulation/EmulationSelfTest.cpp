/*
 * Runs a fixed series of checks against the emulation library and gathers the outcome as text
 * lines. The checks that need no files come first: version, catalogue and four demo sessions. The
 * rest share one private folder, where most write small made-up files and ask the library or the
 * archive detector about them; the scanner comes last because it looks for files the boot plan
 * check wrote. Library answers arrive as JSON text, are decoded and then compared with fixed
 * expectations, and one that cannot be decoded is a failure of its own.
 */
#include "app/emulation/EmulationSelfTest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include <QString>

#include "app/import/ArchiveFormat.h"
#include "app/zentaris/ZentarisRecords.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using text::formatInteger;

// ps5Plan() writes this as param.json, and both it and scanner() expect the titleId back as the
// game id, so the three places change together.
constexpr std::string_view kParamJson =
    R"({"titleId":"PPSA01234","contentVersion":"01.000.000","localizedParameters":{"en-US":{"titleName":"Zentaris PS5 Boot Test"}}})";

std::string result(bool passed) { return passed ? "[PASS]" : "[FAIL]"; }

bool endsWith(const std::optional<std::string>& text, std::string_view suffix) {
    return text && text->ends_with(suffix);
}

std::string orDash(const std::optional<std::string>& text) { return text ? *text : "-"; }

// A file made new in the test's own folder; any failure ends the file-based checks.
void writeNewFile(const fs::path& file, std::string_view bytes) {
    // O_EXCL makes the call fail when the name is taken, even by a link, so an existing file is
    // not overwritten; 0600 keeps the file to its owner.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category());
    std::size_t written = 0;
    // write() may take fewer bytes than it is offered, so each round goes on from where the last
    // one stopped; a signal that interrupts it just means another try.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close() may change errno, so the write's error is kept first.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category());
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category());
}

// mkdir fails on a name that already exists, which is how run() knows that a folder it got past
// this call is its own.
void makeNewFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0) throw std::system_error(errno, std::generic_category());
}

// Starts from 128 zero bytes and sets the listed offsets, so one that is not listed, such as 6,
// stays zero. The offsets must stay below 128, as the write is not bounds checked.
std::string executableHeader() {
    std::string bytes(128, '\0');
    const std::array<std::pair<std::size_t, unsigned char>, 12> fields{{{0, 0x7F},
                                                                        {1, 'E'},
                                                                        {2, 'L'},
                                                                        {3, 'F'},
                                                                        {4, 0x02},
                                                                        {5, 0x01},
                                                                        {7, 0x09},
                                                                        {8, 0x02},
                                                                        {16, 0x00},
                                                                        {17, 0xFE},
                                                                        {18, 0x3E},
                                                                        {19, 0x00}}};
    for (const auto& [offset, value] : fields) bytes[offset] = static_cast<char>(value);
    return bytes;
}

std::string nesImage() {
    std::string bytes(16400, '\0');
    bytes.replace(0, 5, std::string_view("NES\x1A\x01", 5));
    return bytes;
}

// One pass over the checks, made for a single run(): lines_ and failures_ add up as the checks go,
// and run() moves the lines out at the end. The library is held by reference and must outlive the
// object.
class SelfTestRun {
public:
    SelfTestRun(const ZentarisLibrary& lib, fs::path temporaryFolder)
        : lib_(lib), folder_(std::move(temporaryFolder) / ("tolvane-ps5-selftest-" + formatInteger(::getpid()))) {}

    EmulationSelfTestResult run() {
        version();
        catalog();
        for (const char* key : {"gb", "nes", "atari2600", "chip8"}) demo(key);
        bool made = false;
        try {
            makeNewFolder(folder_);
            made = true;
            // ps5Plan() writes param.json into this folder, so it has to be there first.
            makeNewFolder(folder_ / "sce_sys");
            ps5Plan();
            playlist();
            archives();
            downloadCatalog();
            scanner();
        } catch (const std::system_error& error) {
            // The checks after the failing one are skipped, but the lines gathered so far stay in
            // the result.
            fail("[FAIL] zentaris built-in ps5 bootloader test IO error: " + error.code().message());
        }
        // Only a folder this run made is removed: one found in its place belongs to somebody else.
        std::error_code ignored;
        if (made) fs::remove_all(folder_, ignored);
        return {failures_ == 0, std::move(lines_)};
    }

private:
    void line(bool passed, std::string text) {
        if (!passed) ++failures_;
        lines_.push_back(result(passed) + " " + std::move(text));
    }
    // Takes a text that already carries its [FAIL] mark, unlike line(), which adds the mark
    // itself.
    void fail(std::string text) {
        ++failures_;
        lines_.push_back(std::move(text));
    }
    // The library's answer, "{}" when it gave none (which then decodes to nothing).
    std::string answer(char* text) { return lib_.takeText(text).value_or("{}"); }

    void version() {
        const auto text = lib_.takeText(lib_.version_json());
        if (!text) return fail("[FAIL] zentaris_version_json returned nil");
        line(text->find("Zentaris") != std::string::npos, "zentaris built-in ffi version: " + *text);
    }

    void catalog() {
        const auto text = lib_.takeText(lib_.catalog_json());
        if (!text) return fail("[FAIL] zentaris_catalog_json returned nil");
        const auto catalog = decodeCatalogPayload(*text);
        if (!catalog) return fail("[FAIL] zentaris catalog JSON decode failed");
        const auto ready = std::count_if(catalog->cores.begin(), catalog->cores.end(),
                                         [](const ZentCoreEntry& core) { return core.available_now; });
        line(catalog->total_systems >= 33 && ready >= 4, "zentaris catalog: " + formatInteger(catalog->total_systems) +
                                                             " consoles, " +
                                                             formatInteger(catalog->total_registered_cores) +
                                                             " core slots, " + formatInteger(ready) + " ready now");
    }

    void demo(const std::string& key) {
        std::array<char, 256> message{};
        ZentarisSession* session = lib_.session_open_demo(key.c_str(), message.data(), message.size());
        if (session == nullptr) {
            // The message ends at its first zero byte, or after 256 bytes when the buffer holds
            // none.
            const std::string_view raw(message.data(),
                                       std::find(message.begin(), message.end(), '\0') - message.begin());
            // Going through QString replaces malformed UTF-8, so the line stays valid text.
            return fail("[FAIL] zentaris " + key + " demo failed to open: " +
                        QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())).toStdString());
        }
        bool changed = false;
        // The call stands left of the || so that it runs in all five rounds; the other way round,
        // the first changed frame would stop the stepping.
        for (int step = 0; step < 5; ++step) changed = lib_.session_step_frame_ex(session) || changed;
        const std::uint32_t width = lib_.session_width(session);
        const std::uint32_t height = lib_.session_height(session);
        // Four bytes a pixel: 160 by 144 needs 92160. Widening the width first keeps the product
        // out of 32-bit arithmetic.
        std::vector<std::uint8_t> frame(std::size_t{width} * height * 4, 0);
        const std::size_t copied = lib_.session_copy_rgba(session, frame.data(), frame.size());
        std::size_t stateBytes = 0;
        bool loaded = false;
        if (std::uint8_t* state = lib_.session_save_state(session, &stateBytes)) {
            if (stateBytes > 0) {
                loaded = lib_.session_load_state(session, state, stateBytes);
                lib_.free_bytes(state, stateBytes);
            }
        }
        lib_.session_close(session);
        // The size test alone would not do: with a width of zero, the buffer and the copied count
        // could both be zero and match.
        line(changed && width != 0 && height != 0 && copied == frame.size() && loaded,
             "zentaris core " + key + ": " + formatInteger(width) + "x" + formatInteger(height) +
                 " rgba=" + formatInteger(copied) + "B state=" + formatInteger(stateBytes) + "B");
    }

    void ps5Plan() {
        writeNewFile(folder_ / "sce_sys" / "param.json", kParamJson);
        writeNewFile(folder_ / "eboot.bin", executableHeader());
        const auto plan = decodeBootloaderPlan(answer(lib_.resolve_bootloader_json(folder_.c_str(), 128, true)));
        if (!plan) return fail("[FAIL] zentaris built-in ps5 bootloader JSON decode failed");
        // An absent field compares unequal to the expected text, so a plan without a game id fails
        // here and prints "-" for it.
        line(plan->system_id == "ps5" && plan->game_id == "PPSA01234" &&
                 plan->encryption_state == "ready_unencrypted" && endsWith(plan->boot_entry_path, "eboot.bin") &&
                 plan->hardware_tier && plan->hardware_tier->find("Ultra") != std::string::npos,
             "zentaris built-in ps5 bootloader: " + orDash(plan->game_id) +
                 " entry=eboot.bin tier=" + orDash(plan->hardware_tier));
    }

    void playlist() {
        writeNewFile(folder_ / "Disc1.nes", nesImage());
        const fs::path m3u = folder_ / "GameMultiDisc.m3u";
        writeNewFile(m3u, "# Multi-disc test\nDisc1.nes\n");
        const auto plan = decodeBootloaderPlan(answer(lib_.resolve_bootloader_json(m3u.c_str(), 16, true)));
        if (!plan) return fail("[FAIL] zentaris built-in m3u resolver JSON decode failed");
        // The boot path has to stay the playlist, while the metadata path has to name the disc it
        // lists.
        line(plan->system_id == "nes" && endsWith(plan->boot_entry_path, "GameMultiDisc.m3u") &&
                 endsWith(plan->metadata_path, "Disc1.nes"),
             "zentaris built-in m3u resolver: system=" + orDash(plan->system_id) +
                 " target=" + fs::path(plan->metadata_path.value_or("")).filename().string());
    }

    void archives() {
        const fs::path disguised = folder_ / "disguised.zip";
        const fs::path rar = folder_ / "archive.rar";
        // The .zip name contradicts the content, so a detector going by the extension would fail.
        // The explicit length of 8 is needed because both texts contain a zero byte, where a
        // length taken from the literal would stop: after 6 bytes here, after 7 in the next.
        writeNewFile(disguised, std::string_view("\x37\x7A\xBC\xAF\x27\x1C\x00\x04", 8));
        writeNewFile(rar, std::string_view("\x52\x61\x72\x21\x1A\x07\x01\x00", 8));
        using importer::DetectedArchiveFormat;
        line(importer::detectArchiveFormat(disguised) == DetectedArchiveFormat::sevenZip &&
                 importer::detectArchiveFormat(rar) == DetectedArchiveFormat::rar5,
             "archive magic-byte detector (Built-In FFI): disguised-7z & rar5 verified");
    }

    void downloadCatalog() {
        const auto text = lib_.takeText(lib_.download_catalog_json());
        if (!text) return fail("[FAIL] zentaris_download_catalog_json returned nil");
        const auto downloads = decodeDownloadCatalogPayload(*text);
        if (!downloads) return fail("[FAIL] zentaris_download_catalog_json decode failed");
        // The number of ready systems is reported but not judged.
        line(downloads->total_systems >= 33 && downloads->total_entries >= 30,
             "zentaris built-in download catalog: " + formatInteger(downloads->ready_systems) + "/" +
                 formatInteger(downloads->total_systems) + " systems ready, " +
                 formatInteger(downloads->total_entries) + " engine entries");
    }

    void scanner() {
        // 4096 zero bytes under an .iso name, which the scan must leave out.
        writeNewFile(folder_ / "WindowsPC.iso", std::string(4096, '\0'));
        const auto scan = decodeScanResultPayload(answer(lib_.scan_folder_json(folder_.c_str(), 3, 32)));
        if (!scan) return fail("[FAIL] zentaris_scan_folder_json decode failed");
        // Both values match what ps5Plan() put in the folder, so that check has to have run
        // before.
        const bool foundPs5 = std::any_of(
            scan->items.begin(), scan->items.end(),
            [](const ZentScannedConsoleItem& item) { return item.system_id == "ps5" && item.game_id == "PPSA01234"; });
        const bool listedPcIso =
            std::any_of(scan->items.begin(), scan->items.end(),
                        [](const ZentScannedConsoleItem& item) { return item.path.ends_with("WindowsPC.iso"); });
        line(foundPs5 && !listedPcIso, "zentaris built-in folder scanner: found " + formatInteger(scan->count) +
                                           " console loader(s), skipped PC ISO");
    }

    const ZentarisLibrary& lib_;
    fs::path folder_;
    std::vector<std::string> lines_;
    // Zero at the end means passed; line() and fail() are the two places that raise it.
    int failures_ = 0;
};

}  // namespace

EmulationSelfTestResult emulationSelfTest(const ZentarisLibrary& lib, const fs::path& temporaryFolder) {
    return SelfTestRun(lib, temporaryFolder).run();
}

}  // namespace tolvane::app::emulation
