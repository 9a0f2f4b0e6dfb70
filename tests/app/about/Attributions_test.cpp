#include "app/about/Attributions.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/about/AboutFacts.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::about {
namespace {

struct IdentityCase {
    std::string version;
    std::string build;
    std::string pill;
    std::string firstLine;
};

// A build configured without a version or a build number shows the fallbacks, in the pill and the notice alike.
TEST(AboutFacts, PillAndNoticeShowTheConfiguredVersionOrTheFallbacks) {
    const std::vector<IdentityCase> cases = {
        {"", "", "v8.0 (80)", "Tolvane Studio v8.0 (Build 80)"},
        {"8.1.2", "", "v8.1.2 (80)", "Tolvane Studio v8.1.2 (Build 80)"},
        {"", "812", "v8.0 (812)", "Tolvane Studio v8.0 (Build 812)"},
        {"9.0", "900", "v9.0 (900)", "Tolvane Studio v9.0 (Build 900)"},
    };
    for (const IdentityCase& given : cases) {
        const AboutFacts facts(given.version, given.build);
        EXPECT_EQ(facts.versionPill().toStdString(), given.pill);
        const std::string notice = legalNotice(facts.appVersion().toStdString(), facts.buildNumber().toStdString());
        EXPECT_EQ(notice.substr(0, notice.find('\n')), given.firstLine);
    }
}

// The notice says what the first card says and credits every notice of the page, never "without outside
// dependencies"; its lines are joined by single line feeds with none at the end.
TEST(Attributions, NoticeCreditsEveryNoticeThePageShows) {
    const std::string notice = legalNotice("8.0", "80");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = notice.find('\n'); end != std::string::npos; end = notice.find('\n', start)) {
        lines.push_back(notice.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(notice.substr(start));
    ASSERT_EQ(lines.size(), 5u) << notice;
    EXPECT_EQ(lines[1], authorshipStatement());
    EXPECT_EQ(lines[2], "It does not ship Windows, Wine, CrossOver, Steam, or game files.");
    for (const std::string& line : lines) EXPECT_FALSE(line.empty());
    EXPECT_EQ(notice.find("without outside dependencies"), std::string::npos);
    for (const Attribution& row : allAttributions()) {
        EXPECT_NE(lines[3].find(row.name + " (" + row.licence + ")"), std::string::npos) << row.name;
    }
    EXPECT_NE(lines[3].find("; Sunshine & Moonlight (GPL-3.0 (External Only))."), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("Inter (OFL-1.1)"), std::string::npos);
}

TEST(AboutFacts, CopyingTwiceLeavesOneNoticeOnTheClipboard) {
    const AboutFacts facts("8.0", "80");
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier text"));
    facts.copyLegalNotice();
    facts.copyLegalNotice();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), legalNotice("8.0", "80"));
}

const Attribution* creditFor(const std::string& sharedObject) {
    for (const Attribution& row : linkedAttributions()) {
        for (const std::string& prefix : row.sharedObjects) {
            if (sharedObject.starts_with(prefix)) return &row;
        }
    }
    return nullptr;
}

// The notices cover the program's dynamic section: every shared library it loads that is not the C and C++
// runtime or the project's own has a notice with its licence. (A library the program links but never calls, which
// the linker leaves out, keeps its notice: it is part of what the program is built from.)
TEST(Attributions, EveryLibraryTheProgramLoadsHasANotice) {
    const tolvane::testing::TempDir dir;
    const std::filesystem::path dynamic = dir.path() / "dynamic.txt";
    ASSERT_EQ(
        tolvane::testing::runTool({"readelf", "-d", TOLVANE_BINARY_DIR "/app/tolvane-studio"}, dir.path(), dynamic), 0);
    const std::string section = tolvane::testing::readFile(dynamic);
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    const std::regex ownOrRuntime(
        R"((libc|libm|libstdc\+\+|libgcc_s|ld-linux[^.]*|libzentaris|libtolvane[^.]*)\.so.*)");
    std::set<std::string> credited;
    std::vector<std::string> libraries;
    for (auto match = std::sregex_iterator(section.begin(), section.end(), needed); match != std::sregex_iterator();
         ++match) {
        const std::string library = (*match)[1];
        libraries.push_back(library);
        if (std::regex_match(library, ownOrRuntime)) continue;
        const Attribution* row = creditFor(library);
        EXPECT_NE(row, nullptr) << library << " is loaded but has no notice";
        if (row != nullptr) credited.insert(row->name);
    }
    ASSERT_GT(libraries.size(), 10u) << section;
    EXPECT_GE(credited.size(), 7u) << "Qt, SDL2, XCB, libheif, libsecret and GLib, ICU, OpenSSL are loaded";
    const std::set<std::string> expected = {"Qt 6 LGPL-3.0-only", "SDL2 Zlib",
                                            "XCB (with EWMH, X-Resource and RandR) MIT"};
    std::set<std::string> shown;
    for (const Attribution& row : linkedAttributions()) shown.insert(row.name + " " + row.licence);
    for (const std::string& notice : expected) EXPECT_TRUE(shown.contains(notice)) << notice;
}

}  // namespace
}  // namespace tolvane::app::about
