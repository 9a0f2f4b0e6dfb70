/*
 * Checks how text too long for a width and a number of lines is cut in its middle, leaving its
 * start and end around one ellipsis. Widths are measured with the same font that goes to the
 * functions under test, so the cases can speak of characters per line instead of pixels. The two
 * functions check each other: what middleCutToLines returns must pass fitsInLines, and a cut with
 * one more character must not.
 */
#include "app/text/MiddleCut.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>

namespace tolvane::app {
namespace {

QFont monospace() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

// The half pixel is slack for rounding and far less than one character, so count characters fit on
// a line and count + 1 do not.
qreal widthOfCharacters(int count) { return QFontMetricsF(monospace()).horizontalAdvance(QString(count, u'x')) + 0.5; }

const QString kVaultPath = QStringLiteral("/home/player/.local/share/Tolvane Studio/Backups/Saves and Ledger/Vault");

TEST(MiddleCut, TextThatFitsStaysWhole) {
    const QFont font = monospace();
    const qreal width = widthOfCharacters(40);
    for (const int lines : {1, 2, 3}) {
        // With 3 lines this is 120 letters without a space: they must fit exactly, broken inside
        // the word, and the 121st must not.
        const QString text(40 * lines, u'a');
        EXPECT_EQ(middleCutToLines(text, font, width, lines), text) << lines;
        EXPECT_TRUE(fitsInLines(text, font, width, lines)) << lines;
        EXPECT_FALSE(fitsInLines(text + u'a', font, width, lines)) << lines;
    }
}

TEST(MiddleCut, LongPathKeepsItsStartAndLastFoldersInTheGivenLines) {
    const QFont font = monospace();
    struct Case {
        int characters;
        int lines;
    };
    for (const Case c : {Case{30, 2}, Case{20, 2}, Case{30, 1}, Case{12, 3}}) {
        const qreal width = widthOfCharacters(c.characters);
        const QString cut = middleCutToLines(kVaultPath, font, width, c.lines);
        ASSERT_EQ(cut.count(QChar(0x2026)), 1) << cut.toStdString();
        const QString head = cut.section(QChar(0x2026), 0, 0);
        const QString tail = cut.section(QChar(0x2026), 1);
        EXPECT_TRUE(kVaultPath.startsWith(head)) << cut.toStdString();
        EXPECT_TRUE(kVaultPath.endsWith(tail)) << cut.toStdString();
        // An odd number of kept characters gives the spare one to the head, for instance 30 before
        // the ellipsis and 29 after it.
        EXPECT_TRUE(head.size() == tail.size() || head.size() == tail.size() + 1) << cut.toStdString();
        EXPECT_TRUE(fitsInLines(cut, font, width, c.lines)) << cut.toStdString();
        // As much is kept as fits: the text up to one more kept character would not.
        const QString oneMore = kVaultPath.first(head.size() + (head.size() == tail.size() ? 1 : 0)) + QChar(0x2026) +
                                kVaultPath.last(tail.size() + (head.size() == tail.size() ? 0 : 1));
        // Growth alternates: equal halves grow at the head next, otherwise the tail catches up.
        EXPECT_FALSE(fitsInLines(oneMore, font, width, c.lines)) << cut.toStdString();
    }
}

TEST(MiddleCut, CharactersAreKeptWhole) {
    // "é" written as "e" and a combining accent is one character: it is never split.
    const QString accents = QString(u'e') + QChar(0x0301);
    QString text;
    for (int i = 0; i < 60; ++i) text += accents;
    const QString cut = middleCutToLines(text, monospace(), widthOfCharacters(10), 1);
    const QString head = cut.section(QChar(0x2026), 0, 0);
    const QString tail = cut.section(QChar(0x2026), 1);
    // Each character takes two QChars here, so an odd size would mean an "e" parted from its
    // accent.
    EXPECT_EQ(head.size() % 2, 0) << cut.toStdString();
    EXPECT_EQ(tail.size() % 2, 0) << cut.toStdString();
    EXPECT_TRUE(tail.isEmpty() || tail.front() == u'e');
}

TEST(MiddleCut, NoRoomLeavesTheTextAsItIs) {
    // With no width or no lines even an ellipsis has no place, and the text comes back uncut
    // rather than empty.
    EXPECT_EQ(middleCutToLines(kVaultPath, monospace(), 0, 2), kVaultPath);
    EXPECT_EQ(middleCutToLines(kVaultPath, monospace(), 100, 0), kVaultPath);
}

}  // namespace
}  // namespace tolvane::app
