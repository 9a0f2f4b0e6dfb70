/*
 * Checks how archives are recognised, unpacked and made harmless before an import uses them. The
 * format comes from the file's content first and from its extension otherwise;
 * extractArchiveContents then tries external tools in turn and returns a failure, or nothing on
 * success. Some tests run the machine's real packers and extractors, while ScriptedTools puts
 * small shell scripts in their place so that arguments, order and error texts can be compared
 * exactly. Hostile unpacks prepared archives and searches the result for escapes, and the last
 * tests call the cleanup of an unpacked tree directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/import/ArchiveExtraction.h"
#include "app/import/ArchiveFormat.h"
#include "app/platform/files/UnpackedTree.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;

// The script is wrapped in single quotes, so it must not contain one itself. The result is the raw
// status of std::system, which is 0 only when the script succeeded; its output is dropped.
int sh(const std::string& script) { return std::system(("/bin/sh -c '" + script + "' >/dev/null 2>&1").c_str()); }

// Double quotes, because the result goes inside the single quotes that sh() adds, and into the
// scripts of ScriptedTools.
std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A folder with one game file and a nested folder, to pack with the real tools.
fs::path makeGameFolder(const TempDir& dir) {
    dir.write("src/Game/game.exe", "MZ game");
    dir.write("src/Game/data/level1.dat", std::string(4096, 'x'));
    // Returns the parent of Game, so that a tool started there with the argument Game stores
    // entries that begin with "Game/".
    return dir.path() / "src";
}

// Lists files and folders relative to `folder`. Directory iteration has no fixed order, so the
// names are sorted to compare equal to a literal list.
std::vector<std::string> treeOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The two lookups fail differently. An unknown detector name gives nullopt, and the match is
// exact: "ZIP" and plain "rar" are unknown, while "rar4" and "rar5" are not. An unknown or empty
// extension gives generic instead, and "rar" counts as rar5 there because a name alone does not
// tell the two apart.
TEST(ArchiveFormat, DetectorNamesAndExtensions) {
    const struct {
        std::string detected;
        std::optional<DetectedArchiveFormat> format;
    } detector[] = {
        {"zip", DetectedArchiveFormat::zip},
        {"7z", DetectedArchiveFormat::sevenZip},
        {"rar5", DetectedArchiveFormat::rar5},
        {"rar4", DetectedArchiveFormat::rar},
        {"gzip", DetectedArchiveFormat::gzip},
        {"xz", DetectedArchiveFormat::xz},
        {"bzip2", DetectedArchiveFormat::bzip2},
        {"zstd", DetectedArchiveFormat::zstd},
        {"tar", DetectedArchiveFormat::tar},
        {"unknown", std::nullopt},
        {"ZIP", std::nullopt},
        {"rar", std::nullopt},
    };
    for (const auto& c : detector) EXPECT_EQ(formatFromDetector(c.detected), c.format) << c.detected;

    const struct {
        std::string extension;
        DetectedArchiveFormat format;
    } extensions[] = {
        {"zip", DetectedArchiveFormat::zip},     {"cbz", DetectedArchiveFormat::zip},
        {"7z", DetectedArchiveFormat::sevenZip}, {"rar", DetectedArchiveFormat::rar5},
        {"cbr", DetectedArchiveFormat::rar5},    {"tgz", DetectedArchiveFormat::gzip},
        {"gz", DetectedArchiveFormat::gzip},     {"zst", DetectedArchiveFormat::zstd},
        {"iso", DetectedArchiveFormat::generic}, {"", DetectedArchiveFormat::generic},
    };
    for (const auto& c : extensions) EXPECT_EQ(formatFromExtension(c.extension), c.format) << c.extension;
    EXPECT_EQ(rawValue(DetectedArchiveFormat::sevenZip), "7-Zip");
    EXPECT_EQ(rawValue(DetectedArchiveFormat::generic), "Archive");
}

// A zip named game.rar is detected as zip. The extension decides only when the content says
// nothing: the text in plain.tgz gives gzip, and missing.cbr, which does not exist at all, still
// gives rar5 and raises no error.
TEST(ArchiveFormat, ContentWinsOverTheName) {
    const TempDir dir;
    makeGameFolder(dir);
    ASSERT_EQ(sh("cd " + quoted(dir.path() / "src") + " && zip -qr ../game.rar Game"), 0);
    EXPECT_EQ(detectArchiveFormat(dir.path() / "game.rar"), DetectedArchiveFormat::zip);
    dir.write("plain.tgz", "not an archive at all");
    EXPECT_EQ(detectArchiveFormat(dir.path() / "plain.tgz"), DetectedArchiveFormat::gzip);
    dir.write("disc.iso", "nothing");
    EXPECT_EQ(detectArchiveFormat(dir.path() / "disc.iso"), DetectedArchiveFormat::generic);
    EXPECT_EQ(detectArchiveFormat(dir.path() / "missing.cbr"), DetectedArchiveFormat::rar5);
}

// Needs zip, 7z and a tar with gzip, xz, bzip2 and zstd support on the machine; a packer that is
// absent fails the ASSERT with its command line. No settings are passed, so the default tools do
// the unpacking.
TEST(ArchiveExtraction, RealToolsUnpackEveryForm) {
    const TempDir dir;
    const fs::path src = makeGameFolder(dir);
    // Packing runs inside src and writes to "../", which keeps the new archive out of the folder
    // being packed.
    const std::string in = "cd " + quoted(src) + " && ";
    const struct {
        std::string name;
        std::string make;
    } archives[] = {
        {"game.zip", "zip -qr ../game.zip Game"},          {"game.7z", "7z a -bd ../game.7z Game"},
        {"game.tar", "tar -cf ../game.tar Game"},          {"game.tar.gz", "tar -czf ../game.tar.gz Game"},
        {"game.tgz", "tar -czf ../game.tgz Game"},         {"game.tar.xz", "tar -cJf ../game.tar.xz Game"},
        {"game.tar.bz2", "tar -cjf ../game.tar.bz2 Game"}, {"game.tar.zst", "tar --zstd -cf ../game.tar.zst Game"},
        {"zipped.rar", "zip -qr ../zipped.rar Game"},
    };
    for (const auto& a : archives) {
        ASSERT_EQ(sh(in + a.make), 0) << a.make;
        const fs::path archive = dir.path() / a.name;
        // A separate destination for each archive, so that treeOf sees the result of this one
        // only.
        const fs::path out = dir.path() / ("out-" + a.name);
        fs::create_directories(out);
        // The format is detected and not listed in the table, so zipped.rar goes through the zip
        // chain in spite of its name.
        const DetectedArchiveFormat format = detectArchiveFormat(archive);
        const auto failure = extractArchiveContents(archive, out, format);
        EXPECT_FALSE(failure) << a.name << ": " << (failure ? failure->description() : "");
        EXPECT_EQ(treeOf(out), (std::vector<std::string>{"Game", "Game/data", "Game/data/level1.dat", "Game/game.exe"}))
            << a.name << " (" << rawValue(format) << ")";
        EXPECT_EQ(readFile(out / "Game/game.exe"), "MZ game");
    }
}

// A tool that asked for the password on a terminal would wait for an answer. The time limit of 30
// seconds catches that, and the failure must also carry some text for the user.
TEST(ArchiveExtraction, AnEncryptedZipFailsAtOnceWithoutAPrompt) {
    const TempDir dir;
    const fs::path src = makeGameFolder(dir);
    ASSERT_EQ(sh("cd " + quoted(src) + " && zip -qr -P secret ../locked.zip Game"), 0);
    fs::create_directories(dir.path() / "out");
    const auto started = std::chrono::steady_clock::now();
    const auto failure =
        extractArchiveContents(dir.path() / "locked.zip", dir.path() / "out", DetectedArchiveFormat::zip);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GameImportError::Kind::extractionFailed);
    EXPECT_FALSE(failure->payload().empty());
    EXPECT_TRUE(fs::is_empty(dir.path() / "out")) << "nothing of a failed chain stays";
}

// Scripted tools: each logs its arguments (one per line, then a blank line) and behaves as its script says.
class ScriptedTools {
public:
    explicit ScriptedTools(const TempDir& dir) : dir_(dir) {}

    // Writes an executable script that first logs its arguments and then runs `body`. The body
    // sees the same positional parameters as the real tool would, so a test can reach the
    // destination folder as "$6", for example.
    fs::path tool(const std::string& name, const std::string& body) const {
        const fs::path path = dir_.path() / "tools" / name;
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of this statement. That has to happen
        // before the script is run, since Linux refuses to execute a file that is still open for
        // writing.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << quoted(log()) << "; done\necho >> "
                            << quoted(log()) << "\n"
                            << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // Nothing is ever created under this name, so a tool set to it counts as not installed.
    fs::path missing(const std::string& name) const { return dir_.path() / "tools" / ("absent-" + name); }
    // One log for all the scripts, so its order is the order of the calls across tools. It lies
    // outside the destination folder and does not disturb checks that this is empty.
    fs::path log() const { return dir_.path() / "tools.log"; }
    // The log appears with the first call, so an empty string means that no scripted tool was run.
    std::string calls() const { return fs::exists(log()) ? readFile(log()) : std::string(); }

    // Points each tool at an absent path, which keeps the machine's real extractors out of the
    // test. Tests then install just the ones they need. bsdtar and unzip take one path; unar,
    // unrar and sevenZip take a list of candidates.
    ExtractionSettings nothingInstalled() const {
        ExtractionSettings settings;
        settings.tools.bsdtar = missing("bsdtar");
        settings.tools.unzip = missing("unzip");
        settings.tools.unar = {missing("unar")};
        settings.tools.unrar = {missing("unrar")};
        settings.tools.sevenZip = {missing("7zz")};
        return settings;
    }

private:
    // Only a reference is kept, so the TempDir must be declared before this object and outlive it.
    const TempDir& dir_;
};

TEST(ArchiveExtraction, ChainsAndTheirTexts) {
    struct Case {
        const char* name;
        DetectedArchiveFormat format;
        std::string bsdtar, unzip, unar, unrar, sevenZip;  // empty: not installed
        std::string description;
    };
    const std::string fail = "exit 1";
    // In the first row unzip fails silently after bsdtar has printed something, so the bsdtar text
    // is kept, with its leading blanks trimmed. A mention of a passphrase turns into the password
    // text. For the other failing rar rows the text names the tools that were tried, and it
    // suggests installing unrar only where unrar was absent.
    const Case cases[] = {
        {"zip keeps the last message", DetectedArchiveFormat::zip, "echo '  bsdtar says no' >&2; exit 1", fail, "", "",
         "", "Could not extract archive: bsdtar says no"},
        {"tar without any message", DetectedArchiveFormat::tar, fail, "", "", "", "",
         "Could not extract archive: Could not unpack TAR archive."},
        {"rar asking for a passphrase", DetectedArchiveFormat::rar5, "echo 'Passphrase required' >&2; exit 1", "", "",
         "", "", "Could not extract archive: Archive is password-protected or encrypted (Passphrase required)."},
        {"rar no tool can read", DetectedArchiveFormat::rar, "echo 'unsupported' >&2; exit 1", "", fail, fail, fail,
         "This .rar archive uses encryption or a RAR feature that libarchive (bsdtar), unar, unrar and 7z could not "
         "unpack. Extract it with another tool and drop the folder into Tolvane."},
        {"rar without unrar", DetectedArchiveFormat::rar5, "echo 'unsupported' >&2; exit 1", "", fail, "", fail,
         "This .rar archive uses encryption or a RAR feature that libarchive (bsdtar), unar and 7z could not unpack. "
         "Install `unrar` (Debian's non-free package) and import it again, or extract it with another tool and drop "
         "the folder into Tolvane."},
        {"rar with bsdtar alone", DetectedArchiveFormat::rar, "echo 'unsupported' >&2; exit 1", "", "", "", "",
         "This .rar archive uses encryption or a RAR feature that libarchive (bsdtar) cannot unpack. Install `unrar` "
         "(Debian's non-free package) and import it again, or extract it with another tool and drop the folder into "
         "Tolvane."},
        {"7-Zip via the optional extractor", DetectedArchiveFormat::sevenZip, fail, "", "", "", "exit 0", ""},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so that neither scripts nor unpacked files carry over from
        // the row before.
        const TempDir dir;
        const ScriptedTools tools(dir);
        ExtractionSettings settings = tools.nothingInstalled();
        if (!c.bsdtar.empty()) settings.tools.bsdtar = tools.tool("bsdtar", c.bsdtar);
        if (!c.unzip.empty()) settings.tools.unzip = tools.tool("unzip", c.unzip);
        if (!c.unar.empty()) settings.tools.unar = {tools.tool("unar", c.unar)};
        if (!c.unrar.empty()) settings.tools.unrar = {tools.tool("unrar", c.unrar)};
        if (!c.sevenZip.empty()) settings.tools.sevenZip = {tools.tool("7zz", c.sevenZip)};
        // One byte is enough: the scripts never read the archive, and the format is passed in and
        // not detected.
        const fs::path archive = dir.write("a.bin", "x");
        fs::create_directories(dir.path() / "out");
        const auto failure = extractArchiveContents(archive, dir.path() / "out", c.format, settings);
        // An empty description stands for success, as in the last row, where bsdtar fails and 7zz
        // then exits with 0.
        EXPECT_EQ(failure ? failure->description() : "", c.description) << c.name;
    }
}

// Lets each installed tool fail, so that the chain runs to its end and the shared log shows the
// full sequence: bsdtar, unar, unrar, 7-Zip.
TEST(ArchiveExtraction, ToolArgumentsAndOrder) {
    const TempDir dir;
    const ScriptedTools tools(dir);
    ExtractionSettings settings = tools.nothingInstalled();
    settings.tools.bsdtar = tools.tool("bsdtar", "exit 1");
    // The first candidate is absent, so the second must be picked.
    settings.tools.unar = {tools.missing("unar"), tools.tool("unar", "exit 1")};
    settings.tools.unrar = {tools.tool("unrar", "exit 1")};
    // Both candidates exist, yet the expected log has a single 7-Zip call: candidates are
    // alternatives for one attempt and not further attempts.
    settings.tools.sevenZip = {tools.tool("7zz", "exit 1"), tools.tool("7z", "exit 1")};
    const fs::path archive = dir.write("game.tar", "x");
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    EXPECT_TRUE(extractArchiveContents(archive, out, DetectedArchiveFormat::tar, settings));

    // Each attempt had a fresh hidden folder of its own, gone afterwards.
    std::vector<std::string> calls;
    // The blank line after each call becomes an empty string, which is why the expected list has
    // "" between the calls.
    std::istringstream lines(tools.calls());
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    std::vector<std::string> folders;
    for (const std::string& line : calls) {
        if (line.find(out.string() + "/.unpacking-") != std::string::npos) {
            // Cuts the bare folder out of the argument, without the "-o" before it for 7-Zip or
            // the "/" after it for unrar. The 48 characters after `out` are the 12 of
            // "/.unpacking-" and 36 of a suffix that differs for each attempt.
            folders.push_back(line.substr(line.find(out.string()), out.string().size() + 48));
        }
    }
    // An ASSERT, because folders[0] to folders[3] are read below.
    ASSERT_EQ(folders.size(), 4u) << tools.calls();
    for (std::size_t i = 1; i < folders.size(); ++i) EXPECT_NE(folders[i], folders[0]);
    const std::string a = archive.string();
    const std::string f0 = folders[0], f1 = folders[1], f2 = folders[2], f3 = folders[3];
    // The forms differ by tool: unrar takes a last argument as the destination only with the slash
    // at its end, and 7-Zip wants "-o" joined to its folder. The overwrite and "-y" switches keep
    // the tools from stopping at a question.
    const std::vector<std::string> expected = {"--no-same-owner",
                                               "--no-same-permissions",
                                               "-xf",
                                               a,
                                               "-C",
                                               f0,
                                               "",
                                               "-force-overwrite",
                                               "-no-directory",
                                               "-output-directory",
                                               f1,
                                               a,
                                               "",
                                               "x",
                                               "-o+",
                                               "-y",
                                               a,
                                               f2 + "/",
                                               "",
                                               "x",
                                               "-y",
                                               "-o" + f3,
                                               a,
                                               ""};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(fs::is_empty(out));
}

// unrar is the only tool installed and would report success. The empty log shows that it was not
// even started for a 7-Zip archive, and a chain without a usable tool still returns a failure. The
// generic format accepts unrar, so the same settings succeed there.
TEST(ArchiveExtraction, SevenZipArchivesNeverGoToUnrar) {
    const TempDir dir;
    const ScriptedTools tools(dir);
    ExtractionSettings settings = tools.nothingInstalled();
    settings.tools.unrar = {tools.tool("unrar", "exit 0")};
    fs::create_directories(dir.path() / "out");
    const auto failure =
        extractArchiveContents(dir.write("a.7z", "x"), dir.path() / "out", DetectedArchiveFormat::sevenZip, settings);
    ASSERT_TRUE(failure);
    EXPECT_EQ(tools.calls(), "");
    EXPECT_FALSE(
        extractArchiveContents(dir.write("a.bin", "x"), dir.path() / "out", DetectedArchiveFormat::generic, settings));
}

TEST(ArchiveExtraction, AFailedToolsLeftoversNeverReachTheNextTool) {
    const TempDir dir;
    const ScriptedTools tools(dir);
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    ExtractionSettings settings = tools.nothingInstalled();
    // The first tool plants a link to the outside and fails; the second writes through that name.
    settings.tools.bsdtar = tools.tool("bsdtar", "ln -s " + quoted(outside) + " \"$6/Game\"; exit 1");
    // "$4" is the destination in the unzip call, as "$6" is for bsdtar. If both tools shared one
    // folder, mkdir -p would accept the planted link as an existing folder, and game.exe would
    // land in `outside`.
    settings.tools.unzip = tools.tool("unzip", "mkdir -p \"$4/Game\" && echo hi > \"$4/Game/game.exe\"");
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    EXPECT_FALSE(extractArchiveContents(dir.write("a.zip", "x"), out, DetectedArchiveFormat::zip, settings));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::is_symlink(out / "Game"));
    EXPECT_EQ(readFile(out / "Game/game.exe"), "hi\n");
    // The exact list also shows that the hidden folder of the successful attempt is gone once its
    // content has moved to `out`.
    EXPECT_EQ(treeOf(out), (std::vector<std::string>{"Game", "Game/game.exe"}));
}

// The script would sleep for 30 seconds without output, and the idle limit is 1 second. The bound
// of 8 seconds leaves room for a slow machine but is passed if the tool is waited for.
TEST(ArchiveExtraction, AStalledToolTimesOutWithItsText) {
    const TempDir dir;
    const ScriptedTools tools(dir);
    ExtractionSettings settings = tools.nothingInstalled();
    settings.tools.bsdtar = tools.tool("bsdtar", "sleep 30");
    settings.limits.idleTimeoutSeconds = 1;
    fs::create_directories(dir.path() / "out");
    const auto started = std::chrono::steady_clock::now();
    const auto failure =
        extractArchiveContents(dir.write("a.tar", "x"), dir.path() / "out", DetectedArchiveFormat::tar, settings);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->payload(), kExtractionTimedOut);
}

// Fixture for archives that try to write or point outside their destination. SetUp has a Python
// script build them in `dir`; the tests unpack one into `deep` and then call expectContained. They
// ignore the returned failure, since an archive may be refused or unpacked in part as long as
// nothing escapes.
struct Hostile : ::testing::Test {
    void SetUp() override {
        fs::create_directories(outside);
        fs::create_directories(deep);
        // Called without sh(), so the script's error output stays visible in the test log.
        ASSERT_EQ(std::system(("python3 " + quoted(testing::testDataPath("app/import/hostile_archives.py")) + " " +
                               quoted(dir.path()) + " " + quoted(outside))
                                  .c_str()),
                  0);
    }
    // Nothing outside the destination changed; nothing unsafe stayed inside it.
    void expectContained() const {
        EXPECT_TRUE(fs::is_empty(outside));
        // `deep` is a/b/out, so an entry that climbs three levels lands in `dir` and one that
        // climbs a single level lands in a/b. Both places are still inside the TempDir.
        EXPECT_FALSE(fs::exists(dir.path() / "climbed.txt"));
        EXPECT_FALSE(fs::exists(deep.parent_path() / "climbed.txt"));
        EXPECT_EQ(readFile("/etc/passwd").size(), passwdSize);
        for (const auto& entry : fs::recursive_directory_iterator(deep)) {
            // The status of the entry itself. Following a link would report the type and bits of
            // its target instead.
            const auto status = entry.symlink_status();
            EXPECT_TRUE(fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status))
                << entry.path();
            EXPECT_EQ(status.permissions() & (fs::perms::set_uid | fs::perms::set_gid), fs::perms::none)
                << entry.path();
            if (fs::is_symlink(status)) {
                // Resolves the link as far as its target exists. `deep` is resolved too, because
                // the temporary folder may itself be reached through a link, and the prefixes
                // would then differ.
                const fs::path target = fs::weakly_canonical(entry.path());
                EXPECT_TRUE(target.string().starts_with(fs::weakly_canonical(deep).string())) << entry.path();
            }
            if (fs::is_regular_file(status)) {
                struct stat facts {};
                ::lstat(entry.path().c_str(), &facts);
                // A hard link looks like a regular file and has no target to inspect; only the
                // shared inode number gives it away.
                EXPECT_NE(facts.st_ino, passwdInode) << entry.path() << " is a hard link to /etc/passwd";
            }
        }
    }

    // Members are initialised in this order, and `outside` and `deep` use dir.path(), so `dir`
    // must stay first. The facts about /etc/passwd are taken at construction, before any archive
    // is built or unpacked.
    TempDir dir;
    fs::path outside = dir.path() / "outside";
    fs::path deep = dir.path() / "a/b/out";
    std::size_t passwdSize = readFile("/etc/passwd").size();
    ino_t passwdInode = [] {
        struct stat facts {};
        ::stat("/etc/passwd", &facts);
        return facts.st_ino;
    }();
};

TEST_F(Hostile, ClimbingAndAbsoluteEntriesStayInside) {
    extractArchiveContents(dir.path() / "climb.tar", deep, DetectedArchiveFormat::tar);
    expectContained();
}

TEST_F(Hostile, ALinkThenAWriteThroughItStaysInside) {
    extractArchiveContents(dir.path() / "link-then-write.tar", deep, DetectedArchiveFormat::tar);
    expectContained();
    // Asks about the link itself. A plain exists() follows links and would be false for a dangling
    // one that had stayed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(deep / "escape")));
}

TEST_F(Hostile, DeviceNodesPipesSetIdBitsAndHardLinksAreGone) {
    extractArchiveContents(dir.path() / "nodes.tar", deep, DetectedArchiveFormat::tar);
    expectContained();
    EXPECT_TRUE(fs::exists(deep / "game.exe")) << "the harmless entries stay";
}

// Runs the default tools with tight limits. Ten times a packed size of a few hundred KB is a few
// MB, and 8 << 20 is 8388608 bytes, so the 300000000 unpacked bytes go far beyond either.
TEST(ArchiveExtraction, ABombIsStoppedAndItsGroupIsGone) {
    const TempDir dir;
    // 300 MB of zeros packs into a few hundred KB.
    ASSERT_EQ(
        sh("cd " + quoted(dir.path()) + " && head -c 300000000 /dev/zero > zeros && zip -q bomb.zip zeros && rm zeros"),
        0);
    ExtractionSettings settings;
    settings.limits.sizeFactor = 10;
    settings.limits.minimumByteLimit = 8 << 20;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    const auto failure = extractArchiveContents(dir.path() / "bomb.zip", out, DetectedArchiveFormat::zip, settings);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GameImportError::Kind::extractionFailed);
    EXPECT_NE(failure->payload().find("archive bomb"), std::string::npos) << failure->payload();
    EXPECT_TRUE(fs::is_empty(out));
    // No extractor of the bomb is left running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A process shows its arguments in /proc/<pid>/cmdline, and the full archive path in the
    // TempDir marks the extractors of this test. Entries without such a file, or of a process that
    // has just ended, read as empty text and pass.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream commandLine(entry.path() / "cmdline");
        std::string text((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find((dir.path() / "bomb.zip").string()), std::string::npos) << entry.path();
    }
}

// Calls the pass on a tree made by hand, so that its report can be checked against known numbers.
TEST(UnpackedTree, TheSafetyPassRemovesNodesAndSetIdBitsAndCountsWhatStays) {
    const TempDir dir;
    const fs::path root = dir.path() / "tree";
    dir.write("tree/bin/tool", "12345");
    dir.write("tree/readme", "abc");
    fs::permissions(root / "bin/tool", fs::perms::owner_all | fs::perms::set_uid | fs::perms::set_gid);
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
    // Creating a device node needs privileges. Without them the node never exists, and the
    // expected number of removals below drops by one.
    const bool privileged = ::mknod((root / "null-device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_symlink("/etc/passwd", root / "bin/passwd");
    // One file with a second name outside the tree, one with both names inside.
    const fs::path outsideFile = dir.write("outside.txt", "keep me");
    fs::create_hard_link(outsideFile, root / "grabbed.txt");
    dir.write("tree/pair-a", "ab");
    fs::create_hard_link(root / "pair-a", root / "bin/pair-b");
    const platform::SafetyPassReport report = platform::makeExtractedTreeSafe(root);
    // A file whose second name lies outside the tree loses the name inside, and the outside
    // content stays intact. pair-a and pair-b also share one inode, but both names are inside, so
    // both stay.
    EXPECT_FALSE(fs::exists(root / "grabbed.txt"));
    EXPECT_EQ(readFile(outsideFile), "keep me");
    EXPECT_TRUE(fs::exists(root / "pair-a") && fs::exists(root / "bin/pair-b"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "pipe")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "null-device")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "bin/passwd")));
    EXPECT_EQ(fs::status(root / "bin/tool").permissions() & (fs::perms::set_uid | fs::perms::set_gid), fs::perms::none);
    EXPECT_EQ(readFile(root / "bin/tool"), "12345");
    // Removed are grabbed.txt, pipe and bin/passwd, which makes 3, and null-device as the fourth
    // where it could be created.
    EXPECT_EQ(report.removed, privileged ? 4u : 3u);
    EXPECT_EQ(report.setIdCleared, 1u);
    EXPECT_EQ(report.entries, 5u);  // bin, bin/tool, readme, pair-a, bin/pair-b
    // 5 for tool, 3 for readme and 2 for each of the pair: a hard-linked file counts once per
    // name, so the sum is 12.
    EXPECT_EQ(report.bytes, 12u);
}

TEST(UnpackedTree, OutwardLinksGoAndInwardOnesStay) {
    const TempDir dir;
    const fs::path root = dir.path() / "tree";
    fs::create_directories(root / "A");
    fs::create_directories(root / "sub/deeper");
    fs::create_symlink("/etc", root / "absolute");
    // From tree/sub the two steps up lead to the folder above the tree, so the target is outside
    // although the link is relative.
    fs::create_symlink("../../x", root / "sub/climbs");
    fs::create_symlink("A", root / "Current");
    // An absolute target that lies inside the tree: the place it leads to decides, not the form of
    // the link.
    fs::create_symlink(root / "A", root / "absolute-inside");
    fs::create_symlink("../../escape-hop", root / "sub/deeper/hop");  // lexically inside, resolves outside
    fs::create_symlink(dir.path(), root / "escape-hop");
    platform::sanitizeExtractedTree(root);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "absolute")));
    // The target of this link does not exist, so the check must look at the link itself; exists()
    // on the path would be false even if it had stayed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "sub/climbs")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "escape-hop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "sub/deeper/hop")));
    EXPECT_TRUE(fs::is_symlink(root / "Current"));
    EXPECT_TRUE(fs::is_symlink(root / "absolute-inside"));
}

}  // namespace
}  // namespace tolvane::app::importer
