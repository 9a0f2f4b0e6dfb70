// The add panel's file filters, matched the way a chooser matches them: as case-sensitive wildcards.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "app/import/ChooserFilters.h"
#include "app/import/ImporterVocabulary.h"

namespace tolvane::app::importer {
namespace {

// Takes the text between the first opening and the last closing bracket and tries each
// space-separated wildcard in turn. For "All Files (*)" the brackets stand at 10 and 12, so one
// character is taken from position 11, the "*".
bool anyPatternMatches(const std::string& filter, const QString& fileName) {
    const QString inside =
        QString::fromStdString(filter.substr(filter.find('(') + 1, filter.rfind(')') - filter.find('(') - 1));
    for (const QString& pattern : inside.split(QLatin1Char(' '))) {
        const QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion));
        // The conversion leaves the expression unanchored, so it is anchored here to cover the
        // whole name. Otherwise "*.exe" would also accept "game.exe.bak". No case option is set,
        // so letters must match exactly.
        if (QRegularExpression(QRegularExpression::anchoredPattern(expression.pattern())).match(fileName).hasMatch()) {
            return true;
        }
    }
    return false;
}

TEST(ChooserFilters, EverySupportedExtensionInAnyCaseThenAllFiles) {
    const std::vector<std::string> filters = chooserNameFilters();
    // Stops the test here on a wrong count, because both entries are read by index below.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1], "All Files (*)");
    for (const std::string& extension : allSupportedExtensions()) {
        const QString lower = QStringLiteral("game.") + QString::fromStdString(extension);
        EXPECT_TRUE(anyPatternMatches(filters[0], lower)) << extension;
        EXPECT_TRUE(anyPatternMatches(filters[0], lower.toUpper())) << extension;
    }
    // Mixed case fails if a filter lists just an all-lower and an all-upper form of each
    // extension.
    for (const char* name : {"Setup.Exe", "DISC.iso", "Game.7Z", "rom.N64", "Pack.tar.GZ"}) {
        EXPECT_TRUE(anyPatternMatches(filters[0], QString::fromLatin1(name))) << name;
    }
    // The bare name "iso" has no dot, so a pattern must demand the dot as well as the letters.
    for (const char* name : {"notes.txt", "game.exe.bak", "iso"}) {
        EXPECT_FALSE(anyPatternMatches(filters[0], QString::fromLatin1(name))) << name;
    }
}

}  // namespace
}  // namespace tolvane::app::importer
