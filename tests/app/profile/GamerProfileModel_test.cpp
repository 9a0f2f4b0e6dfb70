/*
 * Checks the figures, wordings and colours the profile's model derives from achievements, play
 * time, imported games and the ledger. The fixture stacks a temporary folder, a vault with a fake
 * keyring and the library's models; makeModel() builds the manager and then the model over them. A
 * test feeds the library or the manager and reads the results back as rows and maps. The sheet's
 * tests load the QML view over that same model and look for the derived texts and colours in its
 * items.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/profile/GamerProfileModel.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "core/catalogue/GameCatalog.h"
#include "tests/app/library/SteamGames.h"
#include "tests/app/profile/ProfileLibrary.h"
#include "tests/app/profile/ProfileRecords.h"
#include "tests/app/profile/ProfileVault.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using importer::ImportedGameKind;
using testing::importedGame;
using testing::progress;

// The rig's folder, made before the vault that lies in it.
struct ProfileRigFolder {
    // A base class and not a member, because bases are built first and in the order listed: the
    // path has to exist when the vault's constructor takes it.
    tolvane::testing::TempDir folder;
};

// The profile's model over the library's models the rig gives and a profile manager over a temporary vault and a
// fake keyring.
class GamerProfileModelTest : public ::testing::Test,
                              public ProfileRigFolder,
                              public testing::ProfileVault,
                              public testing::ProfileLibrary {
protected:
    GamerProfileModelTest() : ProfileVault(folder.path()), ProfileLibrary(folder.path()) {}

    GamerProfileSources sources() { return ProfileLibrary::sources(*manager); }
    // Has to come before model() and before any use of the manager, which it makes. Achievements
    // and games may be set before or after it.
    GamerProfileModel& makeModel() {
        makeManager();
        profile = std::make_unique<GamerProfileModel>(sources(), *manager);
        return *profile;
    }
    GamerProfileModel& model() { return *profile; }

    std::unique_ptr<GamerProfileModel> profile;
};

// An absent persona means nobody is signed in, an empty one an account without a name; fullName
// likewise tells an absent answer from an empty one.
struct NameCase {
    const char* name;
    QString custom;
    std::optional<std::string> persona;
    std::optional<std::string> fullName;
    QString shown;

    // GoogleTest prints the parameter of a failed case through this, by name and not as raw bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class DisplayName : public GamerProfileModelTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DisplayName, IsTheFirstNameThatIsThere) {
    const NameCase& c = GetParam();
    if (c.persona) account.setSignedInSteamAccount(steam::SteamAccount{"76561198000000001", "player", *c.persona});
    makeModel();
    manager->setCustomProfileName(c.custom);
    // makeModel() is needed here just for its manager. The model under test is this second one,
    // whose full name comes from a function the case controls.
    GamerProfileModel named(sources(), *manager, [&] { return c.fullName; });
    EXPECT_EQ(named.displayName(), c.shown);
    manager->setCustomProfileName(QString());
}

// The order is custom name, persona, full name, fixed fallback, and an empty one is passed over.
// The custom name is trimmed: "  Ada" with a line break gives "Ada", and one of blanks alone
// counts as none and leaves "mira". The persona " Mira " keeps its blanks.
INSTANTIATE_TEST_SUITE_P(GamerProfile, DisplayName,
                         ::testing::Values(NameCase{"nothing", {}, std::nullopt, std::nullopt, "Tolvane Player"},
                                           NameCase{"an empty full name", {}, std::nullopt, "", "Tolvane Player"},
                                           NameCase{"the full name", {}, std::nullopt, "Mira Solberg", "Mira Solberg"},
                                           NameCase{"an empty persona", {}, "", "Mira Solberg", "Mira Solberg"},
                                           NameCase{"the persona untrimmed", {}, " Mira ", "Mira Solberg", " Mira "},
                                           NameCase{"a blank custom name", "  \n ", "mira", "Mira Solberg", "mira"},
                                           NameCase{"the custom name trimmed", "  Ada\n", "mira", "Mira Solberg",
                                                    "Ada"}));

struct LevelCase {
    const char* name;
    std::optional<std::int64_t> steamLevel;
    bool hidden;
    QString badge;
    QString symbol;
    QString emblem;

    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class LevelBadge : public GamerProfileModelTest, public ::testing::WithParamInterface<LevelCase> {};

// 7 of 10 achievements unlocked make 70 points; a console hour 15 more: level 0, 85 of 100 points in.
TEST_P(LevelBadge, ShowsTheSteamLevelTheLocalLevelOrNothing) {
    const LevelCase& c = GetParam();
    account.setSteamPlayerLevel(c.steamLevel);
    addAchievements({progress(570, 7, 10)});
    makeModel();
    playConsole(3600);
    manager->setHideProfileLevel(c.hidden);
    EXPECT_EQ(model().levelBadge().value("text").toString(), c.badge);
    EXPECT_EQ(model().levelBadge().value("symbol").toString(), c.symbol);
    EXPECT_EQ(model().emblemNumber(), c.emblem);
    // Progress and points stay the local ones whichever badge is shown.
    EXPECT_DOUBLE_EQ(model().levelFraction(), 0.85);
    EXPECT_EQ(model().pointsText(), QStringLiteral("85 Verified Points"));
    // The tiles keep every figure while the level is hidden.
    EXPECT_EQ(column(model().tiles(), "value"), (QStringList{"85 pts", "70 pts", "15 pts", title(570)}));
    const QVariantMap rail = model().levelStatus();
    EXPECT_EQ(rail.value("totalXP").toLongLong(), 85);
    // Hiding does not reach this map: it keeps the Steam level, which is null just where none was
    // given, not for level 0.
    EXPECT_EQ(rail.value("steamPlayerLevel").isNull(), !c.steamLevel);
    manager->setHideProfileLevel(false);
}

// A Steam level wins over the local one even at 0, and hiding wins over both and leaves the emblem
// empty.
INSTANTIATE_TEST_SUITE_P(
    GamerProfile, LevelBadge,
    ::testing::Values(LevelCase{"local level", std::nullopt, false, "Level 0", "rosette", "0"},
                      LevelCase{"Steam level", 42, false, "Steam Level 42", "checkmark.seal.fill", "42"},
                      LevelCase{"Steam level 0", 0, false, "Steam Level 0", "checkmark.seal.fill", "0"},
                      LevelCase{"hidden", 42, true, "Level Hidden", "eye.slash", ""}));

// The Steam list: games with achievements only, by points, then completion, then unlocked count, ties in the map's
// order; names by the profile's title lookup; the detail line with play time and the sync hint.
TEST_F(GamerProfileModelTest, SteamRowsAreOrderedAndWorded) {
    const catalogue::GameDefinition& listed = catalogue::definitions().front();
    // The names come from different sources: the library for 30, the app info for 40, the progress
    // record for 20 and 60, and the catalogue for the listed game, whose title beats the "Ignored"
    // in its record.
    library.setGames({app::testing::steamGame(30, "Thirty")});
    SteamAppInfo info;
    info[40].appID = 40;
    info[40].name = "Forty From App Info";
    account.setSteamAppInfo(info);
    minutes[30] = 90;
    // Ten points an achievement, and 100 more for a complete game: 10 of 10 makes 200, the same as
    // 20 of 30, so completion decides, 100% before 67%. The three rows without unlocks tie on
    // everything and stay in the order of their app ids. Game 50 has no achievements and gets no
    // row.
    addAchievements({progress(10, 10, 10), progress(20, 15, 40, false, "Twenty"), progress(30, 20, 30),
                     progress(40, 0, 5, false), progress(50, 0, 0), progress(listed.appID, 0, 8, true, "Ignored"),
                     progress(60, 0, 3, true, "Sixty")});
    makeModel();
    const QVariantList rows = model().steamGames();
    EXPECT_EQ(column(rows, "title"), (QStringList{title(10), "Thirty", "Twenty", "Forty From App Info", "Sixty",
                                                  QString::fromStdString(listed.title)}));
    EXPECT_EQ(column(rows, "countText"), (QStringList{"10/10", "20/30", "15/40", "0/5", "0/3", "0/8"}));
    // Rounded to whole percent: 20 of 30 is 66.7, and 15 of 40 is 37.5, which goes up to 38.
    EXPECT_EQ(column(rows, "percentText"), (QStringList{"100%", "67%", "38%", "0%", "0%", "0%"}));
    EXPECT_EQ(column(rows, "percentTint"),
              (QStringList{"green", "green", "accent", "secondary", "secondary", "secondary"}));
    // Play time shows where minutes are known, 90 of them as 1.5 hrs; the sync hint where the
    // record's fourth argument is false.
    EXPECT_EQ(column(rows, "detail"),
              (QStringList{"+200 pts", "1.5 hrs played · +200 pts", "+150 pts · Needs Steam sync",
                           "+0 pts · Needs Steam sync", "+0 pts", "+0 pts"}));
    ASSERT_GT(listed.appID, 60u) << "the catalogue's title sorts after the others of no points";
    EXPECT_EQ(title(70), QStringLiteral("Steam App 70"));
    // Active are the three games with an unlock: 10, 20 and 30.
    EXPECT_EQ(model().steamSummary(), QStringLiteral("3 active · 6 tracked"));
    // The game without achievements counts among the tile's tracked games.
    EXPECT_EQ(model().tiles()[1].toMap().value("sub").toString(), QStringLiteral("7 tracked games"));
}

// Local rows: installers have none but count in the tile; a backed-up, verified game shows its evidence.
TEST_F(GamerProfileModelTest, LocalRowsShowTheirEvidence) {
    // The save lies in a folder named after the game, below the user the sync is told of; it is
    // the one file the row's text counts.
    folder.write("bottle/drive_c/users/crossover/Documents/Harbor/slot.sav", "slot");
    const fs::path exe = folder.write("games/harbor.exe", "MZ harbor");
    makeModel();
    importedGames.setGames({importedGame(exe, "Harbor"),
                            importedGame(folder.path() / "setup.exe", "Setup", ImportedGameKind::windowsInstaller)});
    // The spy has to exist before the sync starts. Its wait() runs the event loop until the signal
    // arrives and gives up after ten seconds.
    QSignalSpy finished(manager.get(), &TolvaneProfileManager::vaultSyncFinished);
    manager->syncVaultForImportedGames(importedGames.games(), folder.path() / "bottle", "crossover");
    ASSERT_TRUE(finished.wait(10000));
    const QVariantList rows = model().localGames();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows[0].toMap();
    EXPECT_EQ(row.value("title").toString(), QStringLiteral("Harbor"));
    // Points and unlocks are taken from the manager, so this pins the wording and the total of 8,
    // not the score itself.
    const ledger::LocalGameProgressSummary summary = manager->localGameProgress(importedGames.games()[0]);
    EXPECT_EQ(row.value("detail").toString(), QStringLiteral("Binary verified · Vault backup (1 file) · +") +
                                                  QString::number(summary.earnedXP()) + QStringLiteral(" pts"));
    EXPECT_EQ(row.value("countText").toString(), QString::number(summary.unlockedCount()) + QStringLiteral("/8"));
    EXPECT_EQ(model().tiles()[2].toMap().value("sub").toString(), QStringLiteral("2 local titles"));
    importedGames.setGames({importedGame(exe, "Harbor")});
    EXPECT_EQ(model().tiles()[2].toMap().value("sub").toString(), QStringLiteral("1 local title"));
    playConsole(3600);
    EXPECT_EQ(model().tiles()[2].toMap().value("sub").toString(), QStringLiteral("1 local title · +15 console/web"));
}

TEST_F(GamerProfileModelTest, NoUnlocksAndAnIntactLedger) {
    makeModel();
    const QVariantMap best = model().tiles()[3].toMap();
    EXPECT_EQ(best.value("value").toString(), QStringLiteral("No unlocks yet"));
    EXPECT_EQ(best.value("sub").toString(), QStringLiteral("Play to unlock 0–100%"));
    // Nothing is tracked, so the share is 0 of 0 and still has to read as a number.
    EXPECT_EQ(model().tiles()[0].toMap().value("sub").toString(), QStringLiteral("0.0% overall"));
    EXPECT_EQ(model().integrityBadge().value("text").toString(), QStringLiteral("Keyring Sealed"));
    EXPECT_FALSE(model().integrityWarning());
    EXPECT_EQ(model().sealedText(), QStringLiteral("· 0 sealed"));
    EXPECT_EQ(model().achievementsText(), QStringLiteral("0 / 0 achievements"));
    EXPECT_EQ(model().playedText(), QStringLiteral("0 min played"));
    // The wording table names this machine's facilities.
    EXPECT_TRUE(model().vaultInfoMessage().contains(QStringLiteral("Linux keyring")));
}

// Rejected ledger lines: a line changed after sealing is counted and turns the badge orange.
TEST_F(GamerProfileModelTest, RejectedLinesTurnTheBadgeOrange) {
    makeModel();
    // Two entries of 15 points each. Changing the first one's figure costs both: the line after a
    // broken one is rejected as well, hence 2.
    playConsole(3600);
    playConsole(3600);
    const fs::path ledgerFile = folder.path() / "Vault/profile-ledger.tll";
    std::string text = tolvane::testing::readFile(ledgerFile);
    // Twelve characters for twelve, so the file keeps its length and the figure alone is wrong.
    text.replace(text.find("\"xpDelta\":15"), 12, "\"xpDelta\":99");
    folder.write("Vault/profile-ledger.tll", text);
    manager->reloadLedgerAndVerify();
    EXPECT_TRUE(model().integrityWarning());
    EXPECT_EQ(model().integrityBadge().value("text").toString(), QStringLiteral("2 Rejected"));
    EXPECT_EQ(model().integrityBadge().value("tint").toString(), QStringLiteral("orange"));
}

// The model follows the manager and the Steam data: each publication is announced, and the figures read anew.
TEST_F(GamerProfileModelTest, ChangesOfEitherSourceAreAnnounced) {
    makeModel();
    // Attached after the model is built, so signals from building do not count. The checks ask for
    // at least one, as a change may be announced more than once.
    QSignalSpy changed(&model(), &GamerProfileModel::changed);
    model().setLevelHidden(true);
    EXPECT_TRUE(manager->hideProfileLevel());
    EXPECT_GE(changed.count(), 1);
    model().setLevelHidden(false);
    changed.clear();
    addAchievements({progress(570, 1, 2)});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model().levelStatus().value("totalXP").toLongLong(), 10);
}

// Open Vault makes the folders and hands the vault's folder to the desktop.
TEST_F(GamerProfileModelTest, OpenVaultShowsTheVaultFolder) {
    makeModel();
    // Whatever folders exist by now are removed, so those found below must be the work of
    // openVault().
    fs::remove_all(folder.path() / "Vault");
    QList<QUrl> opened;
    // The last argument receives the address in place of a file manager, so nothing opens on the
    // desktop.
    GamerProfileModel opener(sources(), *manager, {}, [&](const QUrl& url) { opened.append(url); });
    opener.openVault();
    EXPECT_TRUE(fs::is_directory(folder.path() / "Vault/Saves"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "Vault/Achievements"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(manager->vaultRootPath())});
}

// Collects depth first, a parent before its children. Visibility is not looked at, so the texts of
// hidden items are in the list too.
QStringList allTexts(QQuickItem* item) {
    QStringList texts;
    const QVariant text = item->property("text");
    if (text.isValid() && text.canConvert<QString>()) texts.append(text.toString());
    for (QQuickItem* child : item->childItems()) texts.append(allTexts(child));
    return texts;
}

// The sheet drawn over the real model, with every QML warning gathered.
class ProfileSheetTest : public GamerProfileModelTest {
protected:
    void TearDown() override {
        // Warnings from the whole test become failures here, those of late bindings included.
        for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
        // The sheet goes while the model and engine it is bound to still exist.
        created.reset();
        // A vault folder chosen in a test is stored as a preference and would otherwise outlast
        // it.
        Defaults::remove(prefs::kVaultDirectoryPath);
        GamerProfileModelTest::TearDown();
    }
    QQuickItem* loadSheet() {
        engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& found) { warnings += found; });
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tolvane.Profile\nGamerProfileView { width: 760; height: 640 }",
                          QUrl());
        // The model is an initial property, so the bindings find it the first time they are
        // evaluated; set afterwards, they could run without one and warn. makeModel() must
        // therefore have run.
        created.reset(component.createWithInitialProperties({{"model", QVariant::fromValue(profile.get())}}));
        EXPECT_NE(created, nullptr) << component.errorString().toStdString();
        QCoreApplication::processEvents();
        return qobject_cast<QQuickItem*>(created.get());
    }
    // Reads a colour through a tiny object in the same engine, so that checks follow the theme
    // itself; an object that cannot be made gives an invalid colour.
    QColor themeColor(const char* name) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Tolvane.Design\nQtObject { property color shown: "
                                     "TolvaneTheme.") +
                              name + "}",
                          QUrl());
        const std::unique_ptr<QObject> probe(component.create());
        return probe ? probe->property("shown").value<QColor>() : QColor();
    }

    QQmlEngine engine;
    QList<QQmlError> warnings;
    std::unique_ptr<QObject> created;
};

// The sheet over the real model binds without a single QML warning and shows what the model derives.
TEST_F(ProfileSheetTest, TheSheetDrawsOverTheRealModelWithoutWarnings) {
    addAchievements({progress(570, 3, 4, false)});
    makeModel();
    importedGames.setGames({importedGame(folder.path() / "game.exe", "Lantern Run")});
    QQuickItem* sheet = loadSheet();
    ASSERT_NE(sheet, nullptr);
    const QStringList texts = allTexts(sheet);
    EXPECT_TRUE(texts.contains(QStringLiteral("Lantern Run")));
    EXPECT_TRUE(texts.contains(QStringLiteral("+30 pts · Needs Steam sync")));
    // The vault lies in the tests' home folder, and the sheet names it from there.
    const QString shownVault = QStringLiteral("~/") + QDir::home().relativeFilePath(manager->vaultRootPath());
    EXPECT_TRUE(texts.contains(shownVault)) << shownVault.toStdString();
    manager->setHideProfileLevel(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(allTexts(sheet).contains(QStringLiteral("Level Hidden")));
    manager->setHideProfileLevel(false);
}

// The vault's folder chooser over the real model: a folder made in it, still empty and chosen from inside it,
// becomes the vault, with the old vault's ledger carried over.
TEST_F(ProfileSheetTest, AnEmptyFolderMadeInTheChooserBecomesTheVault) {
    makeModel();
    // Leaves one entry in the old vault's ledger, the one verified at the end.
    playConsole(3600);
    QQuickItem* sheet = loadSheet();
    ASSERT_NE(sheet, nullptr);
    auto* chooser = sheet->findChild<QObject*>(QStringLiteral("vaultFolderDialog"));
    ASSERT_NE(chooser, nullptr);
    const fs::path elsewhere = folder.path() / "Elsewhere";
    fs::create_directories(elsewhere);
    QMetaObject::invokeMethod(chooser, "show", Q_ARG(QVariant, QUrl::fromLocalFile(QString::fromStdString(elsewhere))));
    // Functions written in QML take and return QVariant when called by name, so folder and result
    // are wrapped.
    QVariant made;
    QMetaObject::invokeMethod(chooser, "createFolder", Q_RETURN_ARG(QVariant, made),
                              Q_ARG(QVariant, QStringLiteral("Fresh Vault")));
    EXPECT_TRUE(made.toBool());
    const fs::path fresh = elsewhere / "Fresh Vault";
    ASSERT_TRUE(fs::is_directory(fresh));
    EXPECT_TRUE(fs::is_empty(fresh));
    // Making the folder also steps into it, so accept() needs no further choice.
    EXPECT_EQ(chooser->property("chosenFolder").toUrl(), QUrl::fromLocalFile(QString::fromStdString(fresh)));
    QMetaObject::invokeMethod(chooser, "accept");
    EXPECT_EQ(manager->vaultRootPath(), QString::fromStdString(fresh));
    EXPECT_TRUE(fs::is_directory(fresh / "Saves"));
    EXPECT_TRUE(fs::exists(fresh / "profile-ledger.tll"));
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
}

// The chooser's new folder takes one plain name, inside a folder that exists, and never an existing folder.
TEST_F(GamerProfileModelTest, MakeFolderTakesOnePlainNewName) {
    makeModel();
    const QUrl parent = QUrl::fromLocalFile(QString::fromStdString(folder.path()));
    fs::create_directories(folder.path() / "taken");
    for (const QString& refused : {QString(), QStringLiteral("  "), QStringLiteral("."), QStringLiteral(".."),
                                   QStringLiteral("a/b"), QStringLiteral("taken")}) {
        // A refusal shows as an empty URL.
        EXPECT_TRUE(model().makeFolder(parent, refused).isEmpty()) << refused.toStdString();
    }
    EXPECT_TRUE(
        model().makeFolder(QUrl::fromLocalFile(QString::fromStdString(folder.path() / "missing")), "new").isEmpty());
    // The refused "a/b" must not have left its first half behind.
    EXPECT_FALSE(fs::exists(folder.path() / "a"));
    EXPECT_EQ(model().makeFolder(parent, QStringLiteral(" Vault 2 ")),
              QUrl::fromLocalFile(QString::fromStdString(folder.path() / "Vault 2")));
    EXPECT_TRUE(fs::is_directory(folder.path() / "Vault 2"));
}

// A ledger that cannot be verified, for a locked keyring or a key item gone while the ledger exists, is not shown
// as sealed: the badge and the vault's shield turn orange with the manager's reason, and turn back once the key is
// there again.
TEST_F(ProfileSheetTest, AnUnverifiedLedgerIsNeverShownSealed) {
    struct KeyCase {
        const char* name;
        bool locked;
        QString badge;
    };
    for (const KeyCase& c :
         {KeyCase{"locked", true, "Keyring Locked"}, KeyCase{"item gone", false, "Ledger Key Missing"}}) {
        SCOPED_TRACE(c.name);
        // Taken down in the order of use, sheet, model, manager, as each refers to the next.
        // Keyring and vault are then emptied, so the second round starts like the first.
        created.reset();
        profile.reset();
        manager.reset();
        secrets->items.clear();
        secrets->locked = false;
        fs::remove_all(folder.path() / "Vault");
        makeModel();
        playConsole(3600);
        // Writing the first entry made the key; a copy is kept, to be put back later.
        ASSERT_EQ(secrets->items.size(), 1u);
        const QByteArray key = secrets->items.begin()->second;
        profile.reset();
        manager.reset();
        // Locked, the item stays but each call is refused; otherwise the keyring answers and has
        // no such item. Either way the new manager meets a ledger it has no key for.
        secrets->locked = c.locked;
        if (!c.locked) secrets->items.clear();
        makeModel();
        QQuickItem* sheet = loadSheet();
        ASSERT_NE(sheet, nullptr);
        auto* badge = sheet->findChild<QQuickItem*>(QStringLiteral("integrityBadge"));
        auto* shield = sheet->findChild<QQuickItem*>(QStringLiteral("vaultShield"));
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(badge->property("text").toString(), c.badge);
        EXPECT_EQ(badge->property("text").toString(), manager->ledgerKeyProblemBadge());
        EXPECT_EQ(badge->property("tint").value<QColor>(), themeColor("orange"));
        EXPECT_EQ(shield->property("color").value<QColor>(), themeColor("orange"));
        EXPECT_FALSE(allTexts(sheet).contains(QStringLiteral("Keyring Sealed")));

        // For the locked case this writes the same key again. The running manager has to recover
        // by reloading, without being rebuilt, and the sheet already drawn has to follow.
        secrets->locked = false;
        secrets->items[{QString::fromLatin1(TolvaneProfileManager::kKeyService),
                        QString::fromLatin1(TolvaneProfileManager::kKeyAccount)}] = key;
        manager->reloadLedgerAndVerify();
        QCoreApplication::processEvents();
        EXPECT_EQ(badge->property("text").toString(), QStringLiteral("Keyring Sealed"));
        EXPECT_EQ(badge->property("tint").value<QColor>(), themeColor("green"));
        EXPECT_EQ(shield->property("color").value<QColor>(), themeColor("green"));
    }
}

}  // namespace
}  // namespace tolvane::app::gamer
