#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRunLimit = 600000;  // milliseconds; guards against a hang only (a run takes minutes on a busy machine)

struct ExpectedShot {
    const char* name;
    int width;
    int height;
};

// The shots in the order they are made, with their sizes in pixels.
const std::vector<ExpectedShot> kExpectedShots = {
    {"01-command-center-dark.png", 2560, 1600},
    {"01-command-center-light.png", 2560, 1600},
    {"02-library-inspector.png", 2560, 1600},
    {"02c-consoles-zentaris-dark.png", 2560, 1600},
    {"02c-consoles-zentaris-light.png", 2560, 1600},
    {"02e-web-games-browser-dark.png", 2560, 1600},
    {"03-benchmark-lab.png", 2560, 1600},
    {"04-engines-bottles.png", 2560, 1600},
    {"05-performance-telemetry.png", 2560, 1600},
    {"06-iphone-streaming.png", 2560, 1600},
    {"07-controllers-input.png", 2560, 1600},
    {"08-diagnostics-selftest.png", 2560, 1600},
    {"01b-launch-countdown-dark.png", 2560, 1600},
    {"01c-home-full-gallery-dark.png", 3200, 2000},
    {"01d-home-most-played-dark.png", 3200, 2000},
    {"02b-steam-store-catalog.png", 2560, 1600},
    {"02d-custom-exe-library.png", 2560, 1600},
    {"02c2-consoles-downloads-dark.png", 2560, 1600},
    {"02c3-consoles-bootloader-dark.png", 2560, 1600},
    {"02f-game-detail-modal.png", 1440, 1220},
    {"02g-gamer-profile-dark.png", 1520, 1280},
    {"02h-quick-menu-dark.png", 1016, 780},
    {"02i-settings-vault-dark.png", 1240, 1220},
    {"09-tutorial-first-install.png", 1560, 1280},
    {"10-tutorial-profile.png", 1560, 1280},
    {"11-tutorial-copyright.png", 1560, 1280},
    {"12-about-copyright.png", 1360, 1240},
};

// The shots of the main window's drawing (the window's sizes) in the dark scheme.
bool isDarkShellFrame(const ExpectedShot& shot) {
    const bool windowSize = (shot.width == 2560 && shot.height == 1600) || (shot.width == 3200 && shot.height == 2000);
    return windowSize && std::string_view(shot.name).find("-light") == std::string_view::npos;
}

// The share of the page area's pixels (right of the rail, below the header) that are bright, as text, pictures and
// controls are on the dark scheme's background; the bare background has none.
double brightShare(const QImage& shot) {
    const int left = shot.width() / 20;
    const int top = shot.height() / 8;
    int bright = 0;
    int counted = 0;
    for (int y = top; y < shot.height(); y += 4) {
        for (int x = left; x < shot.width(); x += 4) {
            const QRgb pixel = shot.pixel(x, y);
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 200) ++bright;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(bright) / counted;
}

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    QByteArray errors;
};

std::vector<std::string> linesOf(const QByteArray& output) {
    std::vector<std::string> lines;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    }
    return lines;
}

// The lines of the program's errors that are QML's warnings: a script error, or a message placed at a line of a QML
// or script file.
std::vector<std::string> qmlWarningsIn(const QByteArray& errors) {
    static const QRegularExpression placed(QStringLiteral(R"((\.qml|\.js|<Unknown File>):\d+(:\d+)?: )"));
    static const QRegularExpression scriptError(
        QStringLiteral(R"(\b(TypeError|ReferenceError|SyntaxError|RangeError)\b)"));
    std::vector<std::string> warnings;
    for (const QByteArray& line : errors.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (placed.match(text).hasMatch() || scriptError.match(text).hasMatch()) warnings.push_back(line.toStdString());
    }
    return warnings;
}

// The lines of the program's errors that tell of the keyring (the Secret Service): a lookup was tried.
std::vector<std::string> keyringLinesIn(const QByteArray& errors) {
    static const QRegularExpression keyring(QStringLiteral("Secret Service|keyring"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> lines;
    for (const QByteArray& line : errors.split('\n')) {
        if (keyring.match(QString::fromUtf8(line)).hasMatch()) lines.push_back(line.toStdString());
    }
    return lines;
}

// Every file under the folder with its bytes, and every folder, by relative path.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        entries[relative] = entry.is_directory() ? std::string("<folder>") : readFile(entry.path());
    }
    return entries;
}

// The application program started with TOLVANE_RENDER_SHOTS, as CI starts it, in a given home with a bottle and a
// vault of the user's own.
class ShotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.write(".cxoffice/Steam/cxbottle.conf", "[Bottle]\n\"Description\" = \"Steam\"\n");
        home.write(".cxoffice/Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ users own");
        home.write(".cxoffice/Steam/drive_c/Program Files (x86)/Steam/steamapps/appmanifest_570.acf",
                   "\"AppState\"\n{\n\t\"appid\"\t\t\"570\"\n\t\"name\"\t\t\"Users Own Game\"\n"
                   "\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"dota\"\n}\n");
        home.write(".local/share/Tolvane/Vault/Achievements/ledger.jsonl", "{\"users\":\"own\"}\n");
        home.write(".local/share/Tolvane/Vault/Saves/index.json", "[]\n");
        home.write(".config/Tolvane/Tolvane Studio.conf", "[General]\ntolvane.shareLibrary=true\n");
        before = snapshot(home.path());
    }

    RunResult run(const QString& folder, const QStringList& prefix = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(name);
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.insert("TMPDIR", QString::fromStdString(temporary.path().string()));
        environment.insert("TOLVANE_RENDER_SHOTS", folder);
        // A session bus that is not there: a keyring lookup, had the run made one, fails and says so.
        environment.insert(
            "DBUS_SESSION_BUS_ADDRESS",
            QStringLiteral("unix:path=") + QString::fromStdString((temporary.path() / "no-bus").string()));
        process.setProcessEnvironment(environment);
        const QString program = QStringLiteral(TOLVANE_BINARY_DIR "/app/tolvane-studio");
        if (prefix.isEmpty()) {
            process.start(program, {});
        } else {
            process.start(prefix.first(), prefix.mid(1) + QStringList{program});
        }
        RunResult result;
        if (!process.waitForFinished(kRunLimit)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the run did not end";
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.lines = linesOf(process.readAllStandardOutput());
        result.errors = process.readAllStandardError();
        return result;
    }

    // 27 saved lines in table order, each file of its pixel size, then the last line with the folder as passed.
    void expectEveryShotSaved(const RunResult& result, const QString& folder) {
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        ASSERT_EQ(result.lines.size(), kExpectedShots.size() + 1) << result.errors.toStdString();
        for (std::size_t row = 0; row < kExpectedShots.size(); ++row) {
            const ExpectedShot& shot = kExpectedShots[row];
            SCOPED_TRACE(shot.name);
            EXPECT_EQ(result.lines[row], std::string("SHOT_SAVED: ") + shot.name + " (" + std::to_string(shot.width) +
                                             "x" + std::to_string(shot.height) + ")");
            const QImage image(folder + QLatin1Char('/') + QLatin1String(shot.name));
            EXPECT_EQ(image.size(), QSize(shot.width, shot.height));
            if (isDarkShellFrame(shot)) {
                EXPECT_GE(brightShare(image), 0.005) << "the page below the header shows its content, not the "
                                                        "bare window background";
            }
        }
        EXPECT_EQ(result.lines.back(), "SHOT_RENDERER_DONE: " + folder.toStdString());
        EXPECT_EQ(qmlWarningsIn(result.errors), std::vector<std::string>()) << "the pages are made and torn down "
                                                                               "without a QML warning";
        EXPECT_EQ(keyringLinesIn(result.errors), std::vector<std::string>()) << "the run's secrets stay in memory: "
                                                                                "the keyring is never asked";
    }

    void expectHomeUntouched() {
        EXPECT_EQ(snapshot(home.path()), before) << "the given home is neither written nor added to";
        for (const auto& entry : fs::directory_iterator(temporary.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("tolvane-shots-"))
                << "the private home is removed: " << entry.path();
        }
    }

    TempDir home;
    TempDir temporary;
    TempDir output;
    std::map<std::string, std::string> before;
};

TEST_F(ShotRunTest, EveryShotIsSavedInTableOrderAndTheGivenHomeStaysAsItWas) {
    // A folder whose parents do not exist yet, with a trailing slash the last line repeats.
    const QString folder = QString::fromStdString((output.path() / "new/shots").string()) + QLatin1Char('/');
    const RunResult result = run(folder);
    expectEveryShotSaved(result, folder);
    expectHomeUntouched();
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(output.path() / "new/shots")) ++files;
    EXPECT_EQ(files, kExpectedShots.size()) << "the 27 files and nothing else";
}

TEST_F(ShotRunTest, WithoutANetworkEveryShotIsSavedToo) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) GTEST_SKIP() << "no unshare";
    const QString folder = QString::fromStdString((output.path() / "shots").string());
    const RunResult result = run(folder, {unshare, QStringLiteral("-n")});
    expectEveryShotSaved(result, folder);
    expectHomeUntouched();
}

// Not even looked at: every file the run names, from its first instruction to its last, lies outside the given home
// (Qt's libraries look for their logging configuration before the program's own code runs).
TEST_F(ShotRunTest, UnderStraceNoFileUnderTheGivenHomeIsNamed) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace is installed with the application's packages";
    const QString folder = QString::fromStdString((output.path() / "shots").string());
    const fs::path trace = temporary.path() / "files.trace";
    const RunResult result =
        run(folder, {strace, QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=%file"),
                     QStringLiteral("-o"), QString::fromStdString(trace.string())});
    expectEveryShotSaved(result, folder);
    const std::string lines = readFile(trace);
    ASSERT_NE(lines.find("qtlogging.ini"), std::string::npos) << "the trace holds the libraries' start";
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        EXPECT_EQ(line.find(home.path().string()), std::string::npos) << line;
    fs::remove(trace);
    expectHomeUntouched();
}

TEST_F(ShotRunTest, AnUnwritableFolderGivesAnErrorForEveryShotAndExitStatusOne) {
    // A folder below a plain file can be neither made nor written, whoever runs the test.
    const fs::path plainFile = output.write("taken", "a file");
    const QString folder = QString::fromStdString((plainFile / "shots").string());
    const RunResult result = run(folder);
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    ASSERT_EQ(result.lines.size(), kExpectedShots.size() + 1);
    for (std::size_t row = 0; row < kExpectedShots.size(); ++row) {
        const std::string prefix = std::string("SHOT_RENDERER_ERROR: ") + kExpectedShots[row].name + ": ";
        EXPECT_EQ(result.lines[row].rfind(prefix, 0), 0U) << result.lines[row];
        EXPECT_EQ(result.lines[row].find(output.path().string()), std::string::npos) << "names the file only";
    }
    EXPECT_EQ(result.lines.back(), "SHOT_RENDERER_DONE: " + folder.toStdString());
    EXPECT_EQ(readFile(plainFile), "a file");
    expectHomeUntouched();
}

}  // namespace
}  // namespace tolvane::testing
