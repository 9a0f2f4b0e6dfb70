/*
 * Builds a consoles workspace model over a real store whose emulation library is scripted, so QML
 * tests run without real cores or games. makeModel comes first: the other methods that reach the
 * engine go through the store it creates. The load and scan methods put a JSON answer into the
 * script, ask the engine to refresh, and wait until the engine shows the result. release takes
 * everything down in a fixed order and runs before each new model and on destruction.
 */
#include "tests/qml/ConsolesFixtures.h"

#include <string>

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>

#include "app/consoles/ConsolesWorkspaceModel.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/app/optimize/ScriptedRuntime.h"

using tolvane::app::StoreSources;
using tolvane::app::TolvaneStore;
using tolvane::app::consoles::ConsolesWorkspaceModel;
using tolvane::testing::ScriptedZentaris;

namespace {

// makeBusy uses this path both in the gate's name and as the file to open; the two must agree for
// the gate to hold that inspection.
const char* const kBusyFile = "/games/never-ends.nes";

}  // namespace

// The HUD settings are given a function that finds their file in the fixture's own folder, so
// tests don't touch the user's configuration. The lambda keeps this, which is sound because hud_
// belongs to the same object.
ConsolesFixtures::ConsolesFixtures()
    : hud_(std::make_unique<tolvane::app::HUDSettings>([this] {
          return std::filesystem::path(folder_.filePath(QStringLiteral("hud/cxbottle.conf")).toStdString());
      })) {}

ConsolesFixtures::~ConsolesFixtures() { release(); }

namespace {

// The fixtures registered as the singleton, if any test registered them.
ConsolesFixtures* installedConsolesFixtures = nullptr;

}  // namespace

// Lets a caller take the model and store down before the static fixtures object is destroyed at
// process exit. Does nothing when install was never called.
void ConsolesFixtures::releaseInstalled() {
    if (installedConsolesFixtures != nullptr) installedConsolesFixtures->release();
}

void ConsolesFixtures::install(QQmlEngine& engine) {
    (void)engine;
    static ConsolesFixtures fixtures;
    installedConsolesFixtures = &fixtures;
    qmlRegisterSingletonInstance("Tolvane.ConsolesFixtures", 1, 0, "ConsolesFixtures", &fixtures);
}

// The order matters. The model is built on the store and goes first; the gates are opened next so
// that work held by makeBusy can go on, and only then is the store that started it destroyed.
// Calling it again, or before any model exists, is harmless.
void ConsolesFixtures::release() {
    model_.reset();
    ScriptedZentaris::instance().openAllGates();
    store_.reset();
}

// Each call replaces the store and model, so a pointer returned earlier is dead afterwards.
QObject* ConsolesFixtures::makeModel() {
    release();
    // Reset only after release, so the old store is gone before its script is replaced.
    ScriptedZentaris& script = ScriptedZentaris::reset();
    // The two demos differ in title, picture size and frame rate, so the session information tells
    // which one is running.
    script.demo("gb")->infoJson = R"({"core_id":"zentaris.gb","system_id":"gb","system_name":"Game Boy",)"
                                  R"("title":"Tolvane Demo","width":160,"height":144,"fps":59.7275,"frames":2})";
    script.demo("nes")->infoJson = R"({"core_id":"zentaris.nes","system_id":"nes","system_name":"NES",)"
                                   R"("title":"NES Demo","width":256,"height":240,"fps":60.0988,"frames":2})";
    const std::filesystem::path root(folder_.path().toStdString());
    StoreSources given;
    // The lambdas copy root because the store calls them after this method has returned. The host,
    // scan, bottle and service sources give empty answers, which keeps the state of the test
    // machine out of the store.
    given.supportFolder = [root] { return root / "Tolvane"; };
    given.hostSnapshot = [] { return tolvane::model::HostSnapshot{}; };
    given.scan = [] { return tolvane::app::ScanResult{}; };
    given.activeBottle = [] { return QString(); };
    given.bottleConfig = [root] { return root / "bottle/cxbottle.conf"; };
    given.engineServices = [] { return tolvane::app::EngineServices{}; };
    given.optimizerRuntime = [] { return std::make_shared<tolvane::app::optimize::testing::ScriptedRuntime>(); };
    // A plain pointer: hud_ is kept across models and has to outlive every store that is given it.
    given.hudSettings = hud_.get();
    given.zentaris.library = &ScriptedZentaris::library();
    store_ = std::make_unique<TolvaneStore>(given);
    store_->setSelectedSection(tolvane::app::StudioSection::consoles);
    model_ = tolvane::app::makeConsolesWorkspaceModel(*store_);
    // A parentless object returned to QML from an invokable method can otherwise be claimed by the
    // JavaScript garbage collector and deleted while model_ still owns it.
    QQmlEngine::setObjectOwnership(model_.get(), QQmlEngine::CppOwnership);
    return model_.get();
}

bool ConsolesFixtures::waitForRunningSession() const {
    const auto* engine = store_->zentaris();
    // Both conditions are needed: a running engine may not have its session information yet, and
    // tests read that information next.
    return tolvane::testing::waitFor([engine] { return engine->isRunning() && engine->sessionInfo().has_value(); });
}

int ConsolesFixtures::openCount() const { return static_cast<int>(store_->zentaris()->openGeneration()); }

void ConsolesFixtures::makeBusy() {
    // The gate is set before the file is opened; the other way round the inspection could slip
    // past it. The engine then stays busy until release opens all gates.
    ScriptedZentaris::instance().gate(std::string("inspect:") + kBusyFile);
    store_->zentaris()->openFile(QString::fromLatin1(kBusyFile), 16, false, false);
}

QString ConsolesFixtures::playTimeKey() const {
    // An empty string stands for no active play session.
    return QString::fromStdString(store_->playtime()->activeSessionKey().value_or(std::string()));
}

QString ConsolesFixtures::lastInspectedPath() const { return store_->zentaris()->lastInspectedPath(); }

// Offers five downloads that cover the built-in, zip, release and source-build kinds. Two of them,
// gbcore and rpcs3, are marked installed, which matches installed_entries; a changed list needs
// its totals and the awaited size of 5 changed too.
bool ConsolesFixtures::loadDownloads() {
    const std::string cores = (std::filesystem::path(folder_.path().toStdString()) / "Cores").string();
    // Text is pasted into the JSON without escaping, so no argument may contain a quote or
    // backslash. An empty url becomes an empty string in the JSON, not null.
    const auto entry = [&](const std::string& id, const std::string& name, const std::string& family,
                           const std::string& kind, bool installed, const std::string& url) {
        return R"({"id":")" + id + R"(","name":")" + name + R"(","family":")" + family +
               R"(","system_ids":["x"],"system_names":["X"],"tier":"t","download_kind":")" + kind +
               R"(","installed":)" + (installed ? "true" : "false") +
               R"(,"installed_path":null,"installed_size_bytes":0,"install_target_dir":")" + cores +
               R"(","dest_filename":")" + id + R"(_libretro.so","download_url_arm64":null,"download_url_x86_64":")" +
               url + R"(","release_page_url":"https://example.org/)" + id +
               R"(","github_repo":null,"asset_regex":null,"notes":"n"})";
    };
    ScriptedZentaris::instance().downloadJson =
        R"({"total_systems":33,"ready_systems":2,"total_entries":5,"installed_entries":2,"entries":[)" +
        entry("gbcore", "Game Boy Core", "Nintendo", "builtin", true, "") + "," +
        entry("snes9x", "Snes9x", "Nintendo", "libretro_zip", false, "http://buildbot.invalid/snes9x.zip") + "," +
        entry("rpcs3", "RPCS3", "PlayStation", "github_release", true, "") + "," +
        entry("pcsx2", "PCSX2 Companion", "PlayStation", "source_build", false, "") + "," +
        entry("odd", "Odd Core", "Other", "libretro_zip", false, "http://buildbot.invalid/odd.zip") + "]}";
    auto* engine = store_->zentaris();
    engine->refreshCatalog(false);
    // Refreshing may finish after the call returns, so the catalogue is checked for presence
    // before its entries are counted.
    return tolvane::testing::waitFor(
        [engine] { return engine->downloadCatalog() && engine->downloadCatalog()->entries.size() == 5; });
}

// Two systems and one built-in core that lists both of them as available now.
bool ConsolesFixtures::loadCatalogue() {
    ScriptedZentaris::instance().catalogJson =
        R"({"engine":"Zentaris Core","version":"1","total_systems":2,"total_registered_cores":1,"systems":[)"
        R"({"id":"gb","name":"Game Boy","family":"Nintendo","recommended_core":"zentaris.gb"},)"
        R"({"id":"nes","name":"NES","family":"Nintendo","recommended_core":"zentaris.nes"}],)"
        R"("cores":[{"id":"zentaris.builtin","name":"Built-In","version":"1","tier":"Tier 1 Built-In",)"
        R"("systems":["gb","nes"],"extensions":["gb","nes"],"available_now":true,"path":null,"source_repo":""}]})";
    auto* engine = store_->zentaris();
    engine->refreshCatalog(false);
    // The count of 2 tells this catalogue from one of another size loaded earlier, such as
    // loadConsoles(5).
    return tolvane::testing::waitFor([engine] { return engine->catalog() && engine->catalog()->systems.size() == 2; });
}

// Makes a catalogue of any length, with systems named console0, console1 and so on, and no cores.
bool ConsolesFixtures::loadConsoles(int count) {
    std::string systems;
    for (int index = 0; index < count; ++index) {
        const std::string id = "console" + std::to_string(index);
        // The comma goes before every system but the first, which keeps the array valid; a count
        // of 0 leaves it empty.
        if (index > 0) systems += ',';
        systems += R"({"id":")" + id + R"(","name":")" + id + R"(","family":")" +
                   (index < count / 2 ? "Nintendo" : "PlayStation") + R"(","recommended_core":"libretro:)" + id +
                   R"("})";
    }
    ScriptedZentaris::instance().catalogJson = R"({"engine":"Zentaris Core","version":"1","total_systems":)" +
                                               std::to_string(count) + R"(,"total_registered_cores":0,"systems":[)" +
                                               systems + R"(],"cores":[]})";
    auto* engine = store_->zentaris();
    engine->refreshCatalog(false);
    return tolvane::testing::waitFor([engine, count] {
        // The cast avoids comparing a signed with an unsigned number.
        return engine->catalog() && engine->catalog()->systems.size() == static_cast<std::size_t>(count);
    });
}

QByteArray ConsolesFixtures::pictureBytes(int width, int height, const QColor& color) const {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to be declared first and outlive it.
    // Saving to a device needs the format named, as there is no file extension to take it from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The three games differ in what a list must cope with: an unencrypted game folder, an encrypted
// disc image, and an empty file without a game ID.
bool ConsolesFixtures::scanThreeGames() {
    // Size is passed as text and pasted in as a JSON number, so 4700000000, which is beyond 32
    // bits, goes through unchanged. The other text is not escaped.
    const auto item = [](const std::string& path, const std::string& system, const std::string& title,
                         const std::string& gameID, const std::string& size, bool folder, const std::string& state) {
        return R"({"path":")" + path + R"(","boot_entry_path":")" + path +
               R"(/BOOT","metadata_path":null,"system_id":"x","system_name":")" + system +
               R"(","family":"PlayStation","recommended_core":"","title":")" + title + R"(","game_id":")" + gameID +
               R"(","region":"","format":"Disc","layout":"Folder","file_size_bytes":)" + size + R"(,"is_directory":)" +
               (folder ? "true" : "false") + R"(,"detected_by_magic":true,"encryption_state":")" + state +
               R"(","encryption_label":"","boot_notes":""})";
    };
    ScriptedZentaris::instance().scanJson =
        R"({"root":"/games","count":3,"items":[)" +
        item("/games/PS3 Game", "PlayStation 3", "Lantern", "BLUS30001", "0", true, "ready_unencrypted") + "," +
        item("/games/disc.iso", "PlayStation 2", "Sealed", "SLUS20002", "4700000000", false, "retail_encrypted_drm") +
        "," + item("/games/empty.nes", "NES", "Empty", "", "0", false, "none") + "]}";
    auto* engine = store_->zentaris();
    engine->scanForConsoleGames({QStringLiteral("/games")});
    // Waits for the scan to end, not for a number of items, so the engine must already count as
    // scanning when scanForConsoleGames returns.
    return tolvane::testing::waitFor([engine] { return !engine->isScanningDiscs(); });
}
