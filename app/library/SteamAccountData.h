#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <optional>

#include "core/steam/AchievementProgress.h"
#include "core/steam/AppInfoReader.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/SteamAccount.h"

namespace tolvane::app {

using SteamPlaytimeRecords = std::map<std::uint32_t, steam::SteamPlaytimeRecord>;
using SteamAppInfo = std::map<std::uint32_t, steam::AppInfoSummary>;
using SteamAchievements = std::map<std::uint32_t, steam::SteamAchievementProgress>;
using SteamCloudStates = std::map<std::uint32_t, bool>;

// What Steam in the chosen bottle knows of its signed-in account: the account, each game's cloud state, play
// time, app info and achievements, and the player's level. Each rescan replaces them; a value is announced only
// when it really changed. Lives on the GUI thread.
class SteamAccountData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString signedInSteamPersona READ signedInSteamPersona NOTIFY signedInSteamAccountChanged)
    // A number, or null while unknown.
    Q_PROPERTY(QVariant steamPlayerLevel READ steamPlayerLevelValue NOTIFY steamPlayerLevelChanged)
    Q_PROPERTY(int steamPlaytimeCount READ steamPlaytimeCount NOTIFY steamPlaytimeChanged)
    Q_PROPERTY(int steamAchievementCount READ steamAchievementCount NOTIFY steamAchievementsChanged)

public:
    using QObject::QObject;

    const std::optional<steam::SteamAccount>& signedInSteamAccount() const { return signedInSteamAccount_; }
    void setSignedInSteamAccount(std::optional<steam::SteamAccount> account);
    // The account's persona name; empty without an account.
    QString signedInSteamPersona() const;
    const SteamCloudStates& steamCloudStates() const { return steamCloudStates_; }
    void setSteamCloudStates(SteamCloudStates states);
    const SteamPlaytimeRecords& steamPlaytime() const { return steamPlaytime_; }
    void setSteamPlaytime(SteamPlaytimeRecords records);
    int steamPlaytimeCount() const { return static_cast<int>(steamPlaytime_.size()); }
    const SteamAppInfo& steamAppInfo() const { return steamAppInfo_; }
    void setSteamAppInfo(SteamAppInfo info);
    const SteamAchievements& steamAchievements() const { return steamAchievements_; }
    void setSteamAchievements(SteamAchievements achievements);
    int steamAchievementCount() const { return static_cast<int>(steamAchievements_.size()); }
    std::optional<std::int64_t> steamPlayerLevel() const { return steamPlayerLevel_; }
    void setSteamPlayerLevel(std::optional<std::int64_t> level);
    QVariant steamPlayerLevelValue() const;

signals:
    void signedInSteamAccountChanged();
    void steamCloudStatesChanged();
    void steamPlaytimeChanged();
    void steamAppInfoChanged();
    void steamAchievementsChanged();
    void steamPlayerLevelChanged();

private:
    std::optional<steam::SteamAccount> signedInSteamAccount_;
    SteamCloudStates steamCloudStates_;
    SteamPlaytimeRecords steamPlaytime_;
    SteamAppInfo steamAppInfo_;
    SteamAchievements steamAchievements_;
    std::optional<std::int64_t> steamPlayerLevel_;
};

}  // namespace tolvane::app
