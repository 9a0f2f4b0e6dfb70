/*
 * Builds a throwaway home from the sample tree, points the process's environment at it and deletes
 * it with the object. create makes the folder, copies the tree, then puts the new folder's path
 * where the copied .json and .conf files hold the token. enter is a separate step on the finished
 * object.
 */
#include "app/shots/ShotHome.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

namespace tolvane::app::shots {

namespace fs = std::filesystem;

namespace {

// The sample's settings and lists name the copy's folder by this token.
constexpr std::string_view kHomeToken = "@SHOT_HOME@";

bool holdsFolderNames(const fs::path& file) { return file.extension() == ".json" || file.extension() == ".conf"; }

// Writes the copy's folder where the sample's text files hold the token.
bool nameTheCopy(const fs::path& root, std::error_code& code) {
    // A failed increment leaves its error in `code` instead of throwing; the loop then stops and
    // the result is false.
    for (fs::recursive_directory_iterator it(root, code), end; !code && it != end; it.increment(code)) {
        if (!it->is_regular_file(code) || !holdsFolderNames(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(kHomeToken) == std::string::npos) continue;
        // Each search starts again from the beginning, so the folder's path must not contain the
        // token itself, or the loop would not end.
        for (std::size_t at; (at = text.find(kHomeToken)) != std::string::npos;)
            text.replace(at, kHomeToken.size(), root.string());
        std::ofstream out(it->path(), std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered bytes may reach the file only here, so a full disk can go unnoticed until the
        // flush.
        if (!out.flush()) {
            code = std::make_error_code(std::errc::io_error);
            return false;
        }
    }
    return !code;
}

}  // namespace

std::unique_ptr<ShotHome> ShotHome::create(const fs::path& sample, std::string& error) {
    std::error_code code;
    const fs::path temporary = fs::temp_directory_path(code);
    if (code) {
        error = "no temporary folder: " + code.message();
        return nullptr;
    }
    std::string pattern = (temporary / "tolvane-shots-XXXXXX").string();
    // mkdtemp overwrites the six X's in place and needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(buffer.data()) == nullptr) {
        error = std::string("cannot make the private folder: ") + std::strerror(errno);
        return nullptr;
    }
    // From here the object owns the folder, so the failing return below removes a half-made copy
    // through the destructor.
    std::unique_ptr<ShotHome> home(new ShotHome(fs::path(buffer.data())));
    fs::copy(sample, home->root_, fs::copy_options::recursive, code);
    if (!code) nameTheCopy(home->root_, code);
    if (code) {
        error = "cannot copy the sample tree: " + code.message();
        return nullptr;
    }
    return home;
}

ShotHome::~ShotHome() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ShotHome::enter(const std::string& shotFolder) const {
    // Makes the folder if it is missing, then names it in the environment; the last argument, 1,
    // replaces a value inherited from the user's session.
    const auto point = [this](const char* variable, const char* relative) {
        const fs::path folder = root_ / relative;
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        ::setenv(variable, folder.c_str(), 1);
    };
    ::setenv("HOME", root_.c_str(), 1);
    point("XDG_DATA_HOME", ".local/share");
    point("XDG_CONFIG_HOME", ".config");
    point("XDG_CACHE_HOME", ".cache");
    point("XDG_STATE_HOME", ".local/state");
    ::setenv("TOLVANE_SHOT_DIR", shotFolder.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

fs::path ShotHome::sampleTree() { return fs::path(TOLVANE_SHOTS_SAMPLE_DIR); }

}  // namespace tolvane::app::shots
