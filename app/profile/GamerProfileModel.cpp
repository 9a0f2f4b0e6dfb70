/*
 * Turns the level status, the manager's state and the library's data into the strings, maps and
 * rows the profile sheet binds to. Change signals from the manager and the sources run
 * invalidate(), which drops the cached status and emits changed(); the next getter that needs the
 * status fetches and caches it again. Figures outside the status, such as played minutes and game
 * rows, are read anew on each call. The actions hand their work to the manager or to callbacks,
 * and the sheet learns of the result through those same signals.
 */
#include "app/profile/GamerProfileModel.h"

#include <QDesktopServices>
#include <QDir>

#include <algorithm>
#include <vector>

#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/platform/process/UserAccount.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/text/QtText.h"
#include "core/steam/LocalConfig.h"
#include "core/text/FixedNotation.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::gamer {

namespace {

// QString::number ignores the locale, so 12345 gives "12345" without group separators.
QString number(std::int64_t value) { return QString::number(value); }

QVariantMap pill(const QString& text, const QString& symbol, const QString& tint) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("symbol"), symbol}, {QStringLiteral("tint"), tint}};
}

// The percentage's colour in a completion row: green from half way, the secondary style with nothing unlocked,
// else the row's own tint.
QString percentTint(double percent, std::int64_t unlocked, const QString& rowTint) {
    if (percent >= 50) return QStringLiteral("green");
    if (unlocked <= 0) return QStringLiteral("secondary");
    return rowTint;
}

// `percent` runs from 0 to 100 and `fraction` from 0 to 1. With a blue row, 10 of 40 gives
// "10/40", fraction 0.25 and blue for text and bar; 0 of 40 turns the text secondary but leaves
// the bar blue; 20 of 40 reaches 50 and turns both green.
QVariantMap completionRow(const QVariant& id, const QString& title, std::int64_t unlocked, std::int64_t total,
                          double percent, const std::string& formattedPercent, const QString& rowTint,
                          const QString& detail) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("countText"), number(unlocked) + QLatin1Char('/') + number(total)},
            {QStringLiteral("percentText"), QString::fromStdString(formattedPercent)},
            {QStringLiteral("percentTint"), percentTint(percent, unlocked, rowTint)},
            {QStringLiteral("fraction"), percent / 100.0},
            {QStringLiteral("barTint"), percent >= 50 ? QStringLiteral("green") : rowTint},
            {QStringLiteral("detail"), detail}};
}

double steamCompletionPercent(const steam::SteamAchievementProgress& progress) {
    // A game without achievements counts as 0 instead of dividing by zero. The casts below matter
    // as well: in whole numbers 5 / 20 would be 0, not 25 percent.
    if (progress.totalCount <= 0) return 0;
    return static_cast<double>(progress.unlockedCount) / static_cast<double>(progress.totalCount) * 100.0;
}

}  // namespace

// Empty callbacks are replaced by the platform's lookup and the desktop's opener, so later calls
// need no check. The manager and the objects referred to in `sources` are kept by reference and
// must outlive the model. The body reads `sources_`, because the parameter has already been moved
// from.
GamerProfileModel::GamerProfileModel(GamerProfileSources sources, TolvaneProfileManager& manager,
                                     FullUserName fullUserName, OpenFolder openFolder, QObject* parent)
    : QObject(parent),
      sources_(std::move(sources)),
      manager_(manager),
      fullUserName_(fullUserName ? std::move(fullUserName) : FullUserName(&platform::fullUserName)),
      openFolder_(openFolder ? std::move(openFolder)
                             : OpenFolder([](const QUrl& url) { QDesktopServices::openUrl(url); })) {
    const auto refresh = [this] { invalidate(); };
    // The braced list needs one common type, so only signals of this class with the same signature
    // can join it. Passing `this` as context ends the connections when the model is destroyed.
    for (const auto signal :
         {&TolvaneProfileManager::hideProfileLevelChanged, &TolvaneProfileManager::customProfileNameChanged,
          &TolvaneProfileManager::vaultRootChanged, &TolvaneProfileManager::isSyncingVaultChanged,
          &TolvaneProfileManager::ledgerChanged, &TolvaneProfileManager::ledgerKeyChanged,
          &TolvaneProfileManager::vaultSaveRecordsChanged}) {
        connect(&manager_, signal, this, refresh);
    }
    SteamAccountData* steam = &sources_.steamAccount;
    for (const auto signal : {&SteamAccountData::signedInSteamAccountChanged, &SteamAccountData::steamPlaytimeChanged,
                              &SteamAccountData::steamAppInfoChanged, &SteamAccountData::steamAchievementsChanged,
                              &SteamAccountData::steamPlayerLevelChanged}) {
        connect(steam, signal, this, refresh);
    }
    ImportedGamesModel* imported = &sources_.importedGames;
    connect(imported, &QAbstractItemModel::modelReset, this, refresh);
    connect(imported, &QAbstractItemModel::dataChanged, this, refresh);
    connect(&sources_.steamLibrary, &SteamLibrary::gamesChanged, this, refresh);
    connect(&sources_.playtime, &launch::PlaytimeTracker::localRecordsChanged, this, refresh);
}

// The cache is cleared before the signal, since a directly connected slot may read a getter while
// changed() is being emitted and would otherwise get the old status.
void GamerProfileModel::invalidate() {
    status_.reset();
    emit changed();
}

// Computes the status on first use after an invalidate(), so that getters read in a row share one
// computation. The returned reference points into the cache and holds only until the next
// invalidate(); don't keep it across calls that may change the manager or the library.
const ledger::GamerLevelStatus& GamerProfileModel::status() const {
    if (!status_) status_ = sources_.levelStatus();
    return *status_;
}

// Takes the first name that isn't empty: the player's own, the Steam persona, the full user name,
// then a fixed text. The custom name is trimmed first, so one made of blanks counts as unset. A
// signed-in account with an empty persona name also falls through to the next source.
QString GamerProfileModel::displayName() const {
    const QString custom = manager_.customProfileName().trimmed();
    if (!custom.isEmpty()) return custom;
    if (const auto& account = sources_.steamAccount.signedInSteamAccount(); account && !account->personaName.empty()) {
        return QString::fromStdString(account->personaName);
    }
    if (const auto fullName = fullUserName_(); fullName && !fullName->empty()) {
        return QString::fromStdString(*fullName);
    }
    return QStringLiteral("Tolvane Player");
}

bool GamerProfileModel::levelHidden() const { return manager_.hideProfileLevel(); }

// Emits nothing itself; changed() follows from the manager's hideProfileLevelChanged.
void GamerProfileModel::setLevelHidden(bool hidden) { manager_.setHideProfileLevel(hidden); }

// A missing Steam level becomes a null value, which keeps it apart from a real level 0. The levels
// are given even while levelHidden() is true.
QVariantMap GamerProfileModel::levelStatus() const {
    const ledger::GamerLevelStatus& shown = status();
    return {{QStringLiteral("level"), QVariant::fromValue(shown.level)},
            {QStringLiteral("totalXP"), QVariant::fromValue(shown.totalXP)},
            {QStringLiteral("steamPlayerLevel"),
             shown.steamPlayerLevel ? QVariant::fromValue(*shown.steamPlayerLevel) : QVariant::fromValue(nullptr)}};
}

// The hidden case comes first and doesn't touch the status. After that the test is for the
// presence of a Steam level, not its size, so a Steam level of 0 still reads "Steam Level 0"
// rather than falling back to the computed level.
QVariantMap GamerProfileModel::levelBadge() const {
    if (levelHidden()) return pill(QStringLiteral("Level Hidden"), QStringLiteral("eye.slash"), "secondary");
    const ledger::GamerLevelStatus& shown = status();
    if (!shown.steamPlayerLevel) {
        return pill(QStringLiteral("Level ") + number(shown.level), QStringLiteral("rosette"), "accent");
    }
    return pill(QStringLiteral("Steam Level ") + number(*shown.steamPlayerLevel), QStringLiteral("checkmark.seal.fill"),
                "accent");
}

QVariantMap GamerProfileModel::integrityBadge() const {
    // A ledger that could not be verified is not sealed, whatever its last reading counted.
    if (manager_.ledgerKeyProblem() != TolvaneProfileManager::LedgerKeyProblem::None) {
        return pill(manager_.ledgerKeyProblemBadge(), QStringLiteral("exclamationmark.triangle.fill"), "orange");
    }
    // Reached only when the ledger's key gave no problem. A count of 3 reads "3 Rejected"; only a
    // count of 0 goes on to the green pill.
    const std::int64_t rejected = status().rejectedTamperedEvents;
    if (rejected != 0) {
        return pill(number(rejected) + QStringLiteral(" Rejected"), QStringLiteral("exclamationmark.triangle.fill"),
                    "orange");
    }
    return pill(qtText(tolvane::text::platformWordingOfFixedText("Keychain Sealed")),
                QStringLiteral("lock.shield.fill"), "green");
}

// Prefers the Steam level as levelBadge() does: with Steam level 12 and computed level 7 it gives
// "12", and "7" without a Steam level. The two have to agree, or emblem and pill would show
// different numbers.
QString GamerProfileModel::emblemNumber() const {
    if (levelHidden()) return {};
    const ledger::GamerLevelStatus& shown = status();
    return number(shown.steamPlayerLevel.value_or(shown.level));
}

// Progress within the computed level, whether or not a Steam level is on show. A need of zero or
// less gives 0 and avoids the division; 150 of 600 gives 0.25, and 700 of 600 is held at 1.
double GamerProfileModel::levelFraction() const {
    const ledger::GamerLevelStatus& shown = status();
    if (shown.xpNeededForNextLevel <= 0) return 0;
    const double fraction =
        static_cast<double>(shown.xpIntoCurrentLevel) / static_cast<double>(shown.xpNeededForNextLevel);
    return std::clamp(fraction, 0.0, 1.0);
}

QString GamerProfileModel::pointsText() const { return number(status().totalXP) + QStringLiteral(" Verified Points"); }

QString GamerProfileModel::achievementsText() const {
    const ledger::GamerLevelStatus& shown = status();
    return number(shown.totalAchievementsUnlocked) + QStringLiteral(" / ") + number(shown.totalAchievementsTracked) +
           QStringLiteral(" achievements");
}

// The minutes come from the tracker's callback and not from the cached status, so they are asked
// for on each read.
QString GamerProfileModel::playedText() const {
    return QString::fromStdString(steam::formatMinutes(sources_.totalTrackedMinutes())) + QStringLiteral(" played");
}

QVariantList GamerProfileModel::tiles() const {
    const ledger::GamerLevelStatus& shown = status();
    const auto tile = [](const QString& label, const QString& value, const QString& sub, const QString& symbol,
                         const QString& tint) {
        return QVariantMap{{QStringLiteral("label"), label},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("sub"), sub},
                           {QStringLiteral("symbol"), symbol},
                           {QStringLiteral("tint"), tint}};
    };
    const auto trackedGames = static_cast<std::int64_t>(sources_.steamAccount.steamAchievements().size());
    // Counts every imported game, whereas localGames() lists only the playable ones.
    const auto localTitles = static_cast<std::int64_t>(sources_.importedGames.games().size());
    QString localSub = number(localTitles) + QStringLiteral(" local ") +
                       (localTitles == 1 ? QStringLiteral("title") : QStringLiteral("titles"));
    // The addition appears only from one point up. Three games and 50 such points read "3 local
    // titles · +50 console/web"; a single game with none reads "1 local title".
    if (shown.consoleWebXP >= 1) localSub += QStringLiteral(" · +") + number(shown.consoleWebXP) + " console/web";
    // The presence of a best game's title decides both this line and the tile's value below, so
    // the percent and points never stand beside "No unlocks yet".
    const QString bestSub = shown.bestGameTitle ? number(shown.bestGamePercent) + QStringLiteral("% · ") +
                                                      number(shown.bestGamePoints) + QStringLiteral(" pts")
                                                : QStringLiteral("Play to unlock 0–100%");
    return {
        tile(QStringLiteral("Real Points"), number(shown.totalXP) + QStringLiteral(" pts"),
             QString::fromStdString(text::fixedNotation(shown.overallCompletionPercent, 1)) +
                 QStringLiteral("% overall"),
             QStringLiteral("trophy.fill"), QStringLiteral("accent")),
        tile(QStringLiteral("Steam Points"), number(shown.steamXP) + QStringLiteral(" pts"),
             number(trackedGames) + QStringLiteral(" tracked games"), QStringLiteral("checkmark.seal.fill"),
             QStringLiteral("green")),
        tile(QStringLiteral("Local & Zovavov"), number(shown.localDiscXP + shown.consoleWebXP) + QStringLiteral(" pts"),
             localSub, QStringLiteral("opticaldisc"), QStringLiteral("blue")),
        tile(QStringLiteral("Best Game"),
             shown.bestGameTitle ? QString::fromStdString(*shown.bestGameTitle) : QStringLiteral("No unlocks yet"),
             bestSub, QStringLiteral("medal.fill"), QStringLiteral("yellow")),
    };
}

// Tests the same two conditions that turn integrityBadge() orange; a new condition belongs in
// both, so that the warning and the pill agree.
bool GamerProfileModel::integrityWarning() const {
    return status().rejectedTamperedEvents != 0 ||
           manager_.ledgerKeyProblem() != TolvaneProfileManager::LedgerKeyProblem::None;
}

QString GamerProfileModel::sealedText() const {
    return QStringLiteral("· ") + number(status().verifiedChainEvents) + QStringLiteral(" sealed");
}

QString GamerProfileModel::vaultPath() const { return manager_.vaultRootPath(); }

bool GamerProfileModel::isSyncingVault() const { return manager_.isSyncingVault(); }

// Builds one row per playable imported game, asking the manager for that game's progress on every
// read; nothing here is cached. The detail joins the evidence that exists with dots.
QVariantList GamerProfileModel::localGames() const {
    QVariantList rows;
    for (const importer::ImportedGame& game : sources_.importedGames.games()) {
        if (!game.isPlayableGame()) continue;
        const ledger::LocalGameProgressSummary summary = manager_.localGameProgress(game);
        const std::int64_t unlocked = summary.unlockedCount();
        const auto total = static_cast<std::int64_t>(summary.achievements.size());
        // With no milestones the percent is 0 instead of 0 / 0. 3 of 12 gives 25. This number
        // drives bar and tint, while the text shown comes from the summary's own formatting.
        const double percent = total == 0 ? 0 : static_cast<double>(unlocked) / static_cast<double>(total) * 100.0;
        QStringList evidence;
        if (summary.binarySHA256) evidence.append(QStringLiteral("Binary verified"));
        // A backup counts as evidence only when it has a path and holds at least one file.
        if (summary.vaultBackupPath && summary.saveFileCount > 0) {
            evidence.append(QStringLiteral("Vault backup (") + number(summary.saveFileCount) +
                            (summary.saveFileCount == 1 ? QStringLiteral(" file)") : QStringLiteral(" files)")));
        }
        // Added without a condition, so the detail is never empty, even at "+0 pts".
        evidence.append(QStringLiteral("+") + number(summary.earnedXP()) + QStringLiteral(" pts"));
        rows.append(completionRow(QString::fromStdString(game.id.text()), QString::fromStdString(game.title), unlocked,
                                  total, percent, summary.formattedPercent(), QStringLiteral("blue"),
                                  evidence.join(QStringLiteral(" · "))));
    }
    return rows;
}

QVariantList GamerProfileModel::steamGames() const {
    // Holds pointers into the account's container to sort without copying. They need
    // steamAchievements() to return a reference, and the container to stay unchanged until the
    // rows are built.
    std::vector<const steam::SteamAchievementProgress*> listed;
    for (const auto& [appID, progress] : sources_.steamAccount.steamAchievements()) {
        if (progress.totalCount > 0) listed.push_back(&progress);
    }
    // Orders by points, then completion, then unlocked count, each from high to low. At equal
    // points, 5 of 10 (50 percent) comes before 5 of 20 (25 percent). The sort is stable, so full
    // ties keep the container's order and rows don't swap between reads of the same data.
    std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
        if (a->achievementPoints() != b->achievementPoints()) return a->achievementPoints() > b->achievementPoints();
        const double aPercent = steamCompletionPercent(*a);
        const double bPercent = steamCompletionPercent(*b);
        if (aPercent != bPercent) return aPercent > bPercent;
        return a->unlockedCount > b->unlockedCount;
    });
    QVariantList rows;
    for (const steam::SteamAchievementProgress* progress : listed) {
        const std::uint32_t appID = progress->appID;
        const std::int64_t minutes = sources_.playtimeMinutes(appID);
        const QString points = QStringLiteral("+") + number(progress->achievementPoints()) + QStringLiteral(" pts");
        // Below one minute the play time is left out and the points stand alone.
        QString detail =
            minutes >= 1 ? QString::fromStdString(steam::formatMinutes(minutes)) + QStringLiteral(" played · ") + points
                         : points;
        if (!progress->hasSyncedUserStats) detail += QStringLiteral(" · Needs Steam sync");
        rows.append(completionRow(QVariant::fromValue(appID), sources_.steamGameTitle(appID), progress->unlockedCount,
                                  progress->totalCount, steamCompletionPercent(*progress), progress->formattedPercent(),
                                  QStringLiteral("accent"), detail));
    }
    return rows;
}

// Games without achievements are left out, as in steamGames(), so the tracked count matches that
// list's length. Entries of 5/20, 0/10 and 0/0 give "1 active · 2 tracked".
QString GamerProfileModel::steamSummary() const {
    std::int64_t tracked = 0;
    std::int64_t active = 0;
    for (const auto& [appID, progress] : sources_.steamAccount.steamAchievements()) {
        if (progress.totalCount <= 0) continue;
        ++tracked;
        if (progress.unlockedCount > 0) ++active;
    }
    return number(active) + QStringLiteral(" active · ") + number(tracked) + QStringLiteral(" tracked");
}

QString GamerProfileModel::pointsInfoTitle() { return QStringLiteral("How Real Points & Level Work"); }

QString GamerProfileModel::pointsInfoMessage() {
    // The point values in this wording are fixed text, not read from the scoring code; a change to
    // the scoring has to be repeated here.
    return qtText(tolvane::text::platformWordingOfFixedText(
        "Steam Level is read directly from your local Steam profile (localconfig.vdf). Real Points equal the exact "
        "sum of verified achievements: 10 pts per Steam achievement (+100 pts at 100% completion) plus verified "
        "disc/ISO milestones earned strictly through monotonic gameplay and real save-file progression — never fake "
        "setup freebies or unverified playtime inflation."));
}

QString GamerProfileModel::vaultInfoTitle() { return QStringLiteral("Enclosed Anti-Tamper Ledger"); }

QString GamerProfileModel::vaultInfoMessage() {
    return qtText(tolvane::text::platformWordingOfFixedText(
        "Non-Steam, CD, and .iso achievements cannot be manually ticked or edited. Every milestone unlocks strictly "
        "from real gameplay duration (monotonic Mac uptime, immune to clock edits) and verified save-file SHA-256 "
        "changes, chained and signed with a 256-bit key inside macOS Keychain."));
}

QString GamerProfileModel::localInfoTitle() { return QStringLiteral("Direct Disc & Save Verification"); }

QString GamerProfileModel::localInfoMessage() {
    // The 15 minutes are likewise written out by hand and must follow the milestone rules.
    return QStringLiteral(
        "Imported .exe and .iso games start honestly at 0% until you earn real verified playtime (15 min+) or "
        "progress your in-game save file across distinct Vault snapshots. File verification and Vault backups are "
        "tracked separately from achievement completion.");
}

QString GamerProfileModel::steamInfoTitle() { return QStringLiteral("Direct Steam Stats Verification"); }

QString GamerProfileModel::steamInfoMessage() {
    return QStringLiteral(
        "Read directly from Steam's local appcache/stats binary files (zero third-party API keys). Games marked "
        "“Needs Steam sync” have an empty local cache — open the game once while online in Steam and click Verify & "
        "Backup to pull its latest achievements.");
}

void GamerProfileModel::verifyAndBackup() { sources_.verifyAndBackup(); }

void GamerProfileModel::openVault() {
    // Comes before opening, so that the file manager has a folder to show on first use.
    manager_.ensureVaultDirectories();
    openFolder_(vaultUrl());
}

void GamerProfileModel::chooseVaultFolder(const QUrl& folder) {
    // Addresses that aren't local files are ignored. That includes the empty one makeFolder()
    // returns on failure, so passing it on leaves the vault where it is.
    if (folder.isLocalFile()) manager_.chooseVaultFolder(folder.toLocalFile());
}

// Trims the name, then refuses whatever isn't a single path component: "." and ".." name existing
// folders, a slash would reach into another one, and a null character could cut the path short in
// system calls. " Saves " becomes "Saves", while "a/b" gives an empty address.
QUrl GamerProfileModel::makeFolder(const QUrl& parent, const QString& name) {
    const QString folderName = name.trimmed();
    if (!parent.isLocalFile() || folderName.isEmpty() || folderName == QStringLiteral(".") ||
        folderName == QStringLiteral("..") || folderName.contains(QLatin1Char('/')) ||
        folderName.contains(QChar(u'\0'))) {
        return {};
    }
    QDir inside(parent.toLocalFile());
    // The order matters: mkdir runs only once the parent is known to exist and the name is free. A
    // file of that name blocks it just as a folder does.
    if (!inside.exists() || inside.exists(folderName) || !inside.mkdir(folderName)) return {};
    return QUrl::fromLocalFile(inside.filePath(folderName));
}

}  // namespace tolvane::app::gamer
