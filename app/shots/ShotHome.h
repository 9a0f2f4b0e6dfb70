#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tolvane::app::shots {

// The screenshot run's private home: a copy of the sample tree (a bottle with Steam's files, play time, imported
// games, settings and artwork) in a new folder that only this user can enter, removed with everything in it when
// the object goes. While the run points HOME and the XDG folders into it, every file the application reads or
// writes is the copy's, never the user's.
class ShotHome {
public:
    // A new folder under the temporary folder holding a copy of `sample`; null when either fails (the reason in
    // `error`, and nothing left behind).
    static std::unique_ptr<ShotHome> create(const std::filesystem::path& sample, std::string& error);
    ~ShotHome();
    ShotHome(const ShotHome&) = delete;
    ShotHome& operator=(const ShotHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The copy's CrossOver installation and its bottles folder, for the two CrossOver root settings.
    std::filesystem::path crossOverRoot() const { return root_ / "cxoffice"; }
    std::filesystem::path bottlesRoot() const { return root_ / ".cxoffice"; }

    // Points this process at the copy: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_STATE_HOME, the
    // shot folder in TOLVANE_SHOT_DIR, and SDL's silent audio driver. Call it before any thread or Qt object exists.
    void enter(const std::string& shotFolder) const;

    // The sample tree of this build.
    static std::filesystem::path sampleTree();

private:
    explicit ShotHome(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path root_;
};

}  // namespace tolvane::app::shots
