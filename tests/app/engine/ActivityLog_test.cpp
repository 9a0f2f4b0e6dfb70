#include "app/engine/ActivityLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <deque>
#include <utility>
#include <vector>

namespace tolvane::app {
namespace {

struct CapCase {
    const char* name;
    qsizetype limit;
    std::vector<QString> notes;
    QString expected;
};

// Small limits show the cut rule exactly; the full-size cases below show the default limit.
TEST(ActivityLog, CutsToTheLimitAndThenToTheNextLineStart) {
    const std::vector<CapCase> cases = {
        {"under the limit", 10, {"abc", "def"}, "abc\ndef\n"},
        {"exactly at the limit", 8, {"abc", "def"}, "abc\ndef\n"},
        {"one over drops the partial first line", 7, {"abc", "def"}, "def\n"},
        // 11 over: the first 11 characters go, then the rest of that line with its feed.
        {"eleven over", 12, {"aaaaa", "bbbbbbbbbb", "cc", "dd"}, "cc\ndd\n"},
        {"cut exactly at a line start drops that line too", 7, {"a", "bb", "ccc"}, "ccc\n"},
        {"one line longer than the limit empties the log", 5, {"abcdefgh"}, ""},
        {"empty note adds an empty line", 10, {"", "x"}, "\nx\n"},
        {"combining marks count once", 6, {"e\u0301e\u0301", "x"}, "e\u0301e\u0301\nx\n"},
        {"emoji sequence counts once",
         4,
         {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), "y"},
         QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\ny\n")},
        {"flags pair up",
         5,
         {QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"), "z"},
         QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\nz\n")},
    };
    for (const CapCase& c : cases) {
        ActivityLog log(c.limit);
        for (const QString& line : c.notes) log.note(line);
        EXPECT_EQ(log.text(), c.expected) << c.name;
    }
}

TEST(ActivityLog, RawOutputIsBoundedToo) {
    ActivityLog log(6);
    log.append("wine: starting\n");
    log.append("abc");
    log.append("def");
    // No line feed among the kept characters: the last six stay as they are.
    EXPECT_EQ(log.text(), "abcdef");
    log.append("g\nhi\n");
    EXPECT_EQ(log.text(), "hi\n");
    EXPECT_EQ(log.graphemeCount(), 3);
}

struct ClusterCase {
    const char* name;
    QString text;
    qsizetype limit;
    QString expected;
};

// Raw text cut inside a line keeps whole clusters: a cut by code units would leave a lone mark, half a
// surrogate pair or one regional indicator (a different flag) at the start.
TEST(ActivityLog, ACutNeverSplitsACharacter) {
    const std::vector<ClusterCase> cases = {
        {"combining marks", QString::fromUtf8("e\u0301\u0323a\u0308o\u0302"), 2, QString::fromUtf8("a\u0308o\u0302")},
        {"astral letters", QString::fromUtf8("\U0001D400\U0001D401\U0001D402"), 2,
         QString::fromUtf8("\U0001D401\U0001D402")},
        {"flags", QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9"), 2,
         QString::fromUtf8("\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9")},
        {"family emoji", QString::fromUtf8("x\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F44D\U0001F3FD"), 2,
         QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F44D\U0001F3FD")},
        {"hangul syllable blocks", QString::fromUtf8("\u1100\u1161\u11A8\u1100\u1161"), 1,
         QString::fromUtf8("\u1100\u1161")},
    };
    for (const ClusterCase& c : cases) {
        ActivityLog log(c.limit);
        log.append(c.text);
        EXPECT_EQ(log.text(), c.expected) << c.name;
        EXPECT_EQ(log.graphemeCount(), c.limit) << c.name;
    }
}

TEST(ActivityLog, CarriageReturnAndFeedSplitAcrossAppendsAreOneCharacter) {
    ActivityLog log(100);
    log.append("a\r");
    EXPECT_EQ(log.graphemeCount(), 2);
    log.append("\nb");
    EXPECT_EQ(log.graphemeCount(), 3);
    log.append("\u0301");
    EXPECT_EQ(log.graphemeCount(), 3);
}

TEST(ActivityLog, DefaultLimitKeepsTheLast120000Characters) {
    ActivityLog log;
    const QString line(9, QLatin1Char('x'));  // ten characters with its feed
    for (int i = 0; i < 12000; ++i) log.note(line);
    EXPECT_EQ(log.graphemeCount(), 120000);
    log.note("tail");
    EXPECT_EQ(log.text().size(), 120000 - 10 + 5);
    EXPECT_TRUE(log.text().endsWith("xxxxxxxxx\ntail\n"));
    EXPECT_TRUE(log.text().startsWith("xxxxxxxxx\n"));

    // One line of 120001 accented letters (two code units each) empties it; raw text keeps whole clusters.
    QString accented;
    for (int i = 0; i < 120001; ++i) accented += QString::fromUtf8("e\u0301");
    log.note(accented);
    EXPECT_EQ(log.text(), QString());
    log.append(accented);
    EXPECT_EQ(log.graphemeCount(), 120000);
    EXPECT_EQ(log.text().size(), 240000);
    EXPECT_TRUE(log.text().startsWith(QLatin1Char('e')));
}

// One line of the Unicode character database's grapheme break test: the code points and where the clusters
// end, as the database says (not as the library under test says).
struct BreakSample {
    QString text;
    int clusters = 0;
};

std::vector<BreakSample> breakSamples() {
    QFile file(QStringLiteral("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"));
    std::vector<BreakSample> samples;
    if (!file.open(QIODevice::ReadOnly)) return samples;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QString data = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (data.isEmpty()) continue;
        BreakSample sample;
        bool usable = true;
        const QStringList tokens = data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& token : tokens) {
            if (token == QString::fromUtf8("÷")) {
                ++sample.clusters;
            } else if (token != QString::fromUtf8("×")) {
                bool ok = false;
                const char32_t codepoint = token.toUInt(&ok, 16);
                // Line breaks would end the log line early; they have cases of their own above. Qt's segmenter
                // tailors spacing marks (it breaks before one that follows a space, symbol or another mark),
                // which the database's samples show only with U+0903, so those samples are left out.
                if (!ok || codepoint == 0x0A || codepoint == 0x0D || codepoint == 0x0903) usable = false;
                sample.text += QString::fromUcs4(&codepoint, 1);
            }
        }
        --sample.clusters;  // a sample starts and ends with a break mark
        if (usable) samples.push_back(sample);
    }
    return samples;
}

// Every sample is written as log lines, many times over the limit; a model of the rule over the database's
// counts (each line one more for its feed) says which whole lines the log must hold, so a cluster is never
// split and never counted twice.
TEST(ActivityLog, CutAgreesWithTheUnicodeGraphemeBreakTests) {
    const std::vector<BreakSample> samples = breakSamples();
    ASSERT_GT(samples.size(), 400u) << "unicode-data's GraphemeBreakTest.txt is needed";
    ActivityLog log;
    std::deque<std::pair<QString, qsizetype>> model;
    qsizetype modelTotal = 0;
    qsizetype written = 0;
    for (std::size_t round = 0; written < 3 * ActivityLog::kLimit; ++round) {
        const BreakSample& sample = samples[round % samples.size()];
        // A sample alone on its line: clusters always break after a line feed and before one.
        const qsizetype clusters = sample.clusters + 1;
        log.note(sample.text);
        written += clusters;

        model.emplace_back(sample.text, clusters);
        modelTotal += clusters;
        if (modelTotal > ActivityLog::kLimit) {
            // The line holding the first kept character goes, with every line before it.
            while (modelTotal >= ActivityLog::kLimit) {
                modelTotal -= model.front().second;
                model.pop_front();
            }
        }
        ASSERT_EQ(log.graphemeCount(), modelTotal) << "after line " << round;
        if (round % 211 == 0 || written >= 3 * ActivityLog::kLimit) {
            QString expected;
            for (const auto& [line, count] : model) expected += line + QLatin1Char('\n');
            ASSERT_EQ(log.text(), expected) << "after line " << round;
        }
    }
}

}  // namespace
}  // namespace tolvane::app
