/*
 * Pins how texts written for a Mac are worded on Linux. One table of cases runs each phrase alone
 * or inside a sentence through platformWording, and the plain tests below it cover what depends on
 * the build's processor, the install folder or the benchmark. The last two tests go to the wording
 * table itself: each row must give its own words and stay unchanged when worded again, and a fixed
 * text must give one shared copy to all threads that ask for it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/text/InstallFolder.h"
#include "core/text/PlatformWording.h"

namespace tolvane::text {
namespace {

// One row of the table: the text as written for the Mac and the text expected here. The pointers
// refer to string literals, which live as long as the program, so GoogleTest may copy rows freely.
struct WordingCase {
    const char* name;
    const char* text;
    const char* worded;

    // Keeps the long sentences and raw pointers out of the test listing: GoogleTest shows a
    // parameter through this function when it finds one.
    friend void PrintTo(const WordingCase& c, std::ostream* os) { *os << c.name; }
};

// Instantiated below under the prefix Table, so its tests run as Table/PlatformWording and stay
// apart from the plain tests of the suite PlatformWording further down, which do not use this
// fixture. A filter for one of the two names does not select the other.
class PlatformWording : public ::testing::TestWithParam<WordingCase> {};

// The whole result is compared, so a row also pins what must stay: the words around the phrase,
// the punctuation and the spaces. A row whose two texts are equal states that nothing in it may be
// replaced.
TEST_P(PlatformWording, NamesTheMachineTheProgramRunsOn) {
    EXPECT_EQ(platformWording(GetParam().text), GetParam().worded);
}

// Every phrase of the table, alone and inside the sentences that carry it.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformWording,
    ::testing::Values(
        WordingCase{"NativeMacOSApp", "native macOS app", "native Linux program"},
        WordingCase{"ImportedMacOSApp", "Added macOS app “", "Added Linux program “"},
        WordingCase{"MacOSApps", "macOS apps", "Linux apps"},
        WordingCase{"AppleSiliconMacs", "Apple Silicon Macs", "ARM64 Linux machines"},
        WordingCase{"AppleSiliconMac", "Measured on this Apple Silicon Mac.", "Measured on this ARM64 Linux machine."},
        WordingCase{"PlayingOnAppleSilicon", "Windows games at 60 FPS on Apple Silicon —",
                    "Windows games at 60 FPS on Linux —"},
        WordingCase{"BothProcessorKinds", "runs smoothly on both Apple Silicon and Intel Macs.",
                    "runs smoothly on both ARM64 and x86-64 Linux machines."},
        WordingCase{"WindowsGamesOnAppleSilicon", "launch Windows games on Apple Silicon.",
                    "launch Windows games on Linux."},
        WordingCase{"TestedOnAppleSilicon", "native macOS titles tested on Apple Silicon with",
                    "native Linux titles tested on Linux with"},
        WordingCase{"StoreBadge", "Apple Silicon Ready", "Linux Ready"},
        WordingCase{"StoreTitle", "Apple Silicon Verified Catalog", "Linux Verified Catalog"},
        WordingCase{"GameNotes", "Apple Silicon & Mac Notes", "Linux Notes"},
        WordingCase{"HardwareTierLabel", "Apple Silicon Tier", "Linux Machine Tier"},
        WordingCase{"HardwareTiers", "Apple Silicon · 16 GB, Apple Silicon Max · 64 GB, Apple Silicon Ultra · 192 GB",
                    "ARM64 Linux · 16 GB, ARM64 Linux Max · 64 GB, ARM64 Linux Ultra · 192 GB"},
        WordingCase{"ProcessorChips", "Apple Silicon GPU, Apple Silicon (arm64)", "ARM64 Linux GPU, ARM64 Linux"},
        WordingCase{"MacOnlyToolOnAppleSilicon", "(D3DMetal on Apple Silicon)", "(D3DMetal on Apple Silicon)"},
        WordingCase{"ThisIntelMac", "installed on this Intel Mac", "installed on this x86-64 Linux machine"},
        WordingCase{"IntelMacs", "DXVK on Intel Macs.", "DXVK on x86-64 Linux machines."},
        WordingCase{"IntelMacTier", "Intel Mac · 16 GB", "x86-64 Linux · 16 GB"},
        WordingCase{"ThisMacCapital", "This Mac has 8 GiB", "This Linux machine has 8 GiB"},
        WordingCase{"ThisMac", "Smooth 60 FPS on this Mac;", "Smooth 60 FPS on this Linux machine;"},
        WordingCase{"TheMac", "Requested game is not installed on the Mac.",
                    "Requested game is not installed on the Linux machine."},
        WordingCase{"MacApp", "Mac App", "Linux App"}, WordingCase{"WindowFillsTheDisplay", "Full Mac", "Full Display"},
        WordingCase{"ConsoleGraphics", "Metal / OpenGL 4.1", "OpenGL"},
        WordingCase{"Macs", "on 32–512 GB Macs.", "on 32–512 GB Linux machines."},
        WordingCase{"MacAlone", "Mac", "Linux"}, WordingCase{"MacInParentheses", " (Mac)", " (Linux)"},
        WordingCase{"MacDrives", "standard Mac drives", "standard Linux drives"},
        WordingCase{"MacOSNative", "macOS Native", "Linux Native"},
        WordingCase{"NativeMacOS", "Native macOS Port", "Native Linux Port"},
        WordingCase{"MacOSInParentheses", "(PS5 macOS)", "(PS5 Linux)"},
        WordingCase{"Retina", "4× (4K Retina)", "4× (4K HiDPI)"},
        WordingCase{"Keychain", "stored in the Keychain", "stored in the keyring"},
        // A title or a line that starts with the name keeps its capital.
        WordingCase{"MeasureButton", "Measure This Mac", "Measure This Linux Machine"},
        WordingCase{"SealedBadge", "Keychain Sealed", "Keyring Sealed"},
        WordingCase{"LockedBadge", "Keychain Locked", "Keyring Locked"},
        WordingCase{"SealedLedgerLine", "Keychain HMAC-SHA256 sealed (12 verified events)",
                    "Keyring HMAC-SHA256 sealed (12 verified events)"},
        WordingCase{"Finder", "Show in Finder", "Show in Files"},
        WordingCase{"BluetoothSettings", "Pair one in System Settings › Bluetooth or plug it in with a cable.",
                    "Pair one in the desktop's Bluetooth settings or plug it in with a cable."},
        WordingCase{"Hypervisor", "kern.hv_support = 1", "/dev/kvm present"},
        WordingCase{"CoreFileKind", "Install Libretro Core (.dylib) or Engine",
                    "Install Libretro Core (.so) or Engine"},
        WordingCase{"CoreAndProgramKinds", "Local .dylib/.app", "Local .so/.AppImage"},
        WordingCase{"ProgramFolderStays", "/Applications/Whisky.app.", "/Applications/Whisky.app."},
        WordingCase{"FullScreenKeys", "Toggle full macOS display (⌃⌘F)", "Toggle full Linux display (Ctrl+Meta+F)"},
        WordingCase{"EveryPhraseOfASentence", "This Mac runs macOS; the Mac's Retina screen",
                    "This Linux machine runs Linux; the Linux machine's HiDPI screen"},
        // Only whole words are the machine's name.
        WordingCase{"LongerWordsStay", "iMac, Macintosh, MacBook, macOSVersion, Retinas",
                    "iMac, Macintosh, MacBook, macOSVersion, Retinas"},
        WordingCase{"ToolTextsStay", "Rosetta and the Apple toolkit", "Rosetta and the Apple toolkit"},
        // The system's wine takes Whisky's place; a file named after it stays.
        WordingCase{"NoEngine", "No engine found: install CrossOver or Whisky, and Tolvane will drive it.",
                    "No engine found: install CrossOver or Wine, and Tolvane will drive it."},
        WordingCase{"GetWhisky", "Get Whisky", "Get Wine"},
        WordingCase{"WhiskyMissing", "Whisky is not installed in /Applications/Whisky.app.", "Wine is not installed."},
        WordingCase{"WhiskyFileStays", "Open ~/Tools/Whisky.log", "Open ~/Tools/Whisky.log"},
        WordingCase{"LongerThanWhiskyStays", "Whiskyless Whiskys", "Whiskyless Whiskys"},
        WordingCase{"TelemetryOfAnyBottle", "Play a CrossOver session and close the game to see FPS",
                    "Play a game in a Wine or CrossOver bottle and close the game to see FPS"},
        WordingCase{"Empty", "", ""}));

// The user's own machine is named by the processor this program was built for, in a title's case; a sentence about
// it never ends on "your Linux".
TEST(PlatformWording, TheUsersMachine) {
#if defined(__aarch64__)
    // Only "Your" depends on the build. "this Apple Silicon Mac" in the table above becomes "this
    // ARM64 Linux machine" on either processor, since it tells where something was measured.
    EXPECT_EQ(platformWording("Calibrating Your Apple Silicon Mac"), "Calibrating Your ARM64 Linux Machine");
#else
    EXPECT_EQ(platformWording("Calibrating Your Apple Silicon Mac"), "Calibrating Your x86-64 Linux Machine");
#endif
    // "Mac" alone becomes "Linux", which would leave "on your Linux." here; the phrase with "your"
    // before it has to win over the bare name.
    EXPECT_EQ(platformWording("It drives the tools you own on your Mac."),
              "It drives the tools you own on your Linux machine.");
    EXPECT_EQ(platformWording("engines that you install and license independently on your Mac."),
              "engines that you install and license independently on your Linux machine.");
    // The screen is the machine's own, as before.
    EXPECT_EQ(platformWording("a brief banner on your Mac screen reminding you"),
              "a brief banner on your Linux screen reminding you");
    // With a noun after it the name only describes the display, so "machine" is not added.
    EXPECT_EQ(platformWording("restored your Mac display."), "restored your Linux display.");
    EXPECT_EQ(platformWording("optimize automatically for your Mac's measured hardware profile."),
              "optimize automatically for your Linux machine's measured hardware profile.");
    // Goes through the table itself, so a row added later is covered too. The full stop right
    // after the phrase puts it at the end of the sentence: for the phrase "Mac" the text is "on
    // your Mac.", which must not come out as "on your Linux."
    for (const WordingPair& row : platformWordingTable()) {
        const std::string worded = platformWording("on your " + std::string(row.mac) + ".");
        EXPECT_NE(worded, "on your Linux.") << row.mac;
    }
}

// The Mac's applications folder is the install folder; the disk image is the package the program comes in.
TEST(PlatformWording, InstallFolderAndPackage) {
    // The expected texts are built from the folder the program reports, so they hold wherever that
    // is.
    const std::string folder(installFolder());
    // Stops the test here: with an empty folder the expectations below would be sentences that
    // name no place, such as "In ".
    ASSERT_FALSE(folder.empty());
    // The full stop after the folder ends the sentence and must survive. A slash in the same place
    // makes it a path into the folder, which is left alone, as the Whisky.app line below shows.
    EXPECT_EQ(platformWording("Tolvane is running cleanly from /Applications."),
              "Tolvane is running cleanly from " + folder + ".");
    EXPECT_EQ(platformWording("/Applications"), folder);
    EXPECT_EQ(platformWording("Open the Tolvane DMG, then"), "Open the Tolvane package, then");
    // Nothing is dragged here: the install script sets the program up, and then it lies in the install folder.
    EXPECT_EQ(platformWording("Drag DMG"), "Run install script");
    // "Applications" without its slash is also the folder when it follows "In".
    EXPECT_EQ(platformWording("In Applications"), "In " + folder);
    // Dragging the application into the folder is installing it there.
    EXPECT_EQ(platformWording("Drag Tolvane.app into Applications"), "Install Tolvane Studio into " + folder);
    // Three phrases in one sentence: the disk image, the drag and the folder. The drag is written
    // in lower case and with "to" here, so the replacement starts in lower case as well, unlike
    // the line above.
    EXPECT_EQ(platformWording("Open the Tolvane DMG, drag Tolvane.app to Applications, and open it from there"),
              "Open the Tolvane package, install Tolvane Studio into " + folder + ", and open it from there");
    // A path inside the folder names a Mac program, and longer words holding the letters stay.
    EXPECT_EQ(platformWording("in /Applications/Whisky.app."), "in /Applications/Whisky.app.");
    // An "s" after the name or an "X" before it makes another word, so neither is the disk image.
    EXPECT_EQ(platformWording("DMGs and XDMG"), "DMGs and XDMG");
}

// The benchmark's GPU pass is an OpenGL compute shader here, and its memory pass measures the system's memory.
TEST(PlatformWording, BenchmarkPassesNameWhatRunsHere) {
    // Plain "memory" stays as it is; the lines below replace it only together with "Unified".
    EXPECT_EQ(platformWording("Measuring CPU, memory & Metal GPU…"), "Measuring CPU, memory & OpenGL GPU…");
    EXPECT_EQ(platformWording("followed by timed Metal compute passes"), "followed by timed OpenGL compute passes");
    EXPECT_EQ(platformWording("Unified Memory Bandwidth"), "System Memory Bandwidth");
    EXPECT_EQ(platformWording("16 GB+ Unified Memory"), "16 GB+ System Memory");
    // The lower-case phrase gets a lower-case replacement, so the sentence does not gain a capital
    // in its middle.
    EXPECT_EQ(platformWording("CPU floating point, unified memory bandwidth, and a 5-pass Metal GPU compute kernel"),
              "CPU floating point, system memory bandwidth, and a 5-pass OpenGL GPU compute kernel");
    // Punctuation after or before a phrase ends its word; an accented letter does not.
    EXPECT_EQ(platformWording("“Mac”—macOS"), "“Linux”—Linux");
    // In UTF-8 "é" is two bytes outside ASCII. A word check that knew only the letters A to Z
    // would take them for punctuation and replace the "Mac" in both words.
    EXPECT_EQ(platformWording("Macé and éMac"), "Macé and éMac");
    // A native Metal build is for macOS only; the Metal HUD's place is MangoHud's, and its switches are MangoHud's.
    EXPECT_EQ(platformWording("Native Metal, D3DMetal and the Metal HUD"),
              "Native (macOS only), D3DMetal and the MangoHud");
    // The first switch keeps its value, as "MANGOHUD 0" is a setting of its own. The second loses
    // its " = 1" along with the name, because its replacement is a description and not a variable.
    EXPECT_EQ(platformWording("MTL_HUD_ENABLED 0, MTL_HUD_LOG_ENABLED = 1 (Always On)"),
              "MANGOHUD 0, MangoHud frame log (Always On)");
    // The Mac's graphics switches say they apply to CrossOver for macOS only, and stay so when worded again.
    EXPECT_EQ(platformWording("Apple MetalFX Temporal Upscaling"),
              "MetalFX Temporal Upscaling (CrossOver for macOS only)");
    // The name of the overlay changes, while its state and the shortcut in parentheses stay.
    EXPECT_EQ(platformWording("Metal FPS HUD: On (Ctrl+Shift+H)"), "MangoHud overlay: On (Ctrl+Shift+H)");
    // The words " with D3DMetal" go as a whole, so that no dangling "with" is left before the full
    // stop. In the list further up, D3DMetal without them stays.
    EXPECT_EQ(platformWording("Using CrossOver bottle \u201cSteam\u201d with D3DMetal."),
              "Using CrossOver bottle \u201cSteam\u201d.");
}

TEST(PlatformWordingTable, EveryPhraseIsReplacedByItsOwnWords) {
    // With an empty table the loop below would run no check and the test would pass.
    ASSERT_FALSE(platformWordingTable().empty());
    for (const WordingPair& pair : platformWordingTable()) {
        // A phrase can contain a shorter one, as "Apple Silicon Macs" contains "Macs". Were the
        // shorter one replaced first, the result would be "Apple Silicon Linux machines", and this
        // comparison would show it.
        EXPECT_EQ(platformWording(pair.mac), pair.here) << pair.mac;
        // A text may pass through the wording twice, so no replacement may hold a phrase that is
        // replaced in turn.
        EXPECT_EQ(platformWording(pair.here), pair.here) << pair.here << " is worded once only";
    }
}

// Callers keep the returned view and not a string, so the text behind it has to outlive the call
// and must not be made anew or moved by later calls.
TEST(PlatformWordingTable, FixedTextsKeepOneWordedCopyAcrossThreads) {
    // C++ does not promise that this literal and the equal one in the threads share an address,
    // yet both must lead to the same copy.
    const std::string_view first = platformWordingOfFixedText("on this Mac");
    EXPECT_EQ(first, "on this Linux machine");
    std::vector<std::thread> threads;
    // Sized before the threads start and not changed while they run: each thread writes only its
    // own element, so no lock is needed.
    std::vector<std::string_view> seen(8);
    for (std::size_t index = 0; index < seen.size(); ++index) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&seen, index] { seen[index] = platformWordingOfFixedText("on this Mac"); });
    }
    // Joining makes the writes visible to the loop below. It is also required before the vector
    // goes away, since destroying a thread that is still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
    // Compares the addresses and not the characters: an equal text in a second copy would fail.
    for (const std::string_view view : seen) EXPECT_EQ(view.data(), first.data());
}

}  // namespace
}  // namespace tolvane::text
