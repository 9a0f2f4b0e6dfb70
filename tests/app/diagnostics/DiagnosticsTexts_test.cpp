/*
 * Checks the wording, symbols and tints of the diagnostics page through free functions that take
 * plain values, so no window or model is needed. Most tests are tables of inputs and expected
 * results run through one loop. The log filter is tested on a single text that mixes several kinds
 * of line break.
 */
#include "app/diagnostics/DiagnosticsTexts.h"

#include <gtest/gtest.h>

namespace tolvane::app::diagnostics {
namespace {

struct BadgeCase {
    bool running;
    std::optional<bool> passed;
    const char* label;
    const char* symbol;
    Tint tint;
};

TEST(DiagnosticsTexts, SelfTestBadge) {
    // A running test outranks the previous result: the first three rows differ only in passed and
    // expect the same badge. Once nothing runs, an empty optional means not run, which is distinct
    // from false.
    const BadgeCase cases[] = {
        {true, std::nullopt, "Running…", "hourglass", Tint::orange},
        {true, false, "Running…", "hourglass", Tint::orange},
        {true, true, "Running…", "hourglass", Tint::orange},
        {false, std::nullopt, "Not Run", "circle.dashed", Tint::secondary},
        {false, true, "Passed", "checkmark.circle.fill", Tint::green},
        {false, false, "Failed", "xmark.octagon.fill", Tint::red},
    };
    for (const BadgeCase& c : cases) {
        const SelfTestBadge badge = selfTestBadge(c.running, c.passed);
        EXPECT_EQ(badge.label, QString::fromUtf8(c.label));
        EXPECT_EQ(badge.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(badge.tint, c.tint) << c.label;
    }
}

TEST(DiagnosticsTexts, SelfTestLineColours) {
    // The rows fix the precedence and the matching. A line with both PASS and FAIL is red, so
    // failure wins; "ok:" counts in lower case, but OK without its colon stays primary.
    const std::pair<const char*, Tint> cases[] = {
        {"SELFTEST PASS: backup created", Tint::green},
        {"SELFTEST FAIL: rollback", Tint::red},
        {"PASS then FAIL", Tint::red},
        {"error: sandbox missing", Tint::red},
        {"Everything ok: 4 cores", Tint::green},
        {"OK without a colon", Tint::primary},
        {"Running Tolvane transactional self-test…", Tint::primary},
        // Upper-casing is the full Unicode one: a dotless i becomes I.
        {"fa\u0131l", Tint::red},
    };
    for (const auto& [line, tint] : cases) EXPECT_EQ(selfTestLineTint(QString::fromUtf8(line)), tint) << line;
}

TEST(DiagnosticsTexts, LineCount) {
    EXPECT_EQ(lineCountText(0), "0 lines");
    EXPECT_EQ(lineCountText(1), "1 line");
    EXPECT_EQ(lineCountText(57), "57 lines");
}

TEST(DiagnosticsTexts, FilterSplitsAtEveryLineBreakAndMatchesWithoutCase) {
    // The text mixes CRLF, a line feed, U+2028, a vertical tab and U+0085. The doubled CRLF and
    // the U+2028 followed by a vertical tab would leave empty lines between them, and the expected
    // lists contain none.
    const QString log = QString::fromUtf8("Start Steam.exe\r\n\r\nwine: fixme\u2028\vsteamwebhelper up\u0085last\n");
    struct Case {
        const char* query;
        QStringList lines;
    };
    // The query is trimmed before matching: three spaces filter nothing, and "STEAM.EXE " still
    // finds its line despite the trailing space.
    const Case cases[] = {
        {"", {"Start Steam.exe", "wine: fixme", "steamwebhelper up", "last"}},
        {"   ", {"Start Steam.exe", "wine: fixme", "steamwebhelper up", "last"}},
        {"steam", {"Start Steam.exe", "steamwebhelper up"}},
        {"STEAM.EXE ", {"Start Steam.exe"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(filterLogLines(log, QString::fromUtf8(c.query)), c.lines) << c.query;
}

TEST(DiagnosticsTexts, EmptyTexts) {
    // The message quotes the query as typed, trailing space included, while a query of spaces
    // alone counts as no query and gives the tab's own text.
    EXPECT_EQ(emptyLogMessage(QStringLiteral("steam "), LogTab::launch),
              QString::fromUtf8("No log lines match “steam ”."));
    EXPECT_EQ(emptyLogMessage(QStringLiteral("  "), LogTab::launch),
              "No last-launch.log file found yet. Launch a game through CrossOver to capture output.");
    EXPECT_EQ(emptyLogMessage(QString(), LogTab::session), "No session log messages yet.");
}

}  // namespace
}  // namespace tolvane::app::diagnostics
