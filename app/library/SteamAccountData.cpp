/*
 * Stores the account data that a rescan delivers and offers two of the values in a form that
 * properties can read. Each setter moves its argument into publishValue together with the field
 * and the signal that belong to each other, so a new value needs its own matching pair.
 */
#include "app/library/SteamAccountData.h"

#include <utility>

#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

void SteamAccountData::setSignedInSteamAccount(std::optional<steam::SteamAccount> account) {
    publishValue(this, signedInSteamAccount_, std::move(account), &SteamAccountData::signedInSteamAccountChanged);
}

QString SteamAccountData::signedInSteamPersona() const {
    return signedInSteamAccount_ ? QString::fromStdString(signedInSteamAccount_->personaName) : QString();
}

void SteamAccountData::setSteamCloudStates(SteamCloudStates states) {
    publishValue(this, steamCloudStates_, std::move(states), &SteamAccountData::steamCloudStatesChanged);
}

// The count property notifies through this same signal, so it can fire while the count stays the
// same, as when only one game's record changes.
void SteamAccountData::setSteamPlaytime(SteamPlaytimeRecords records) {
    publishValue(this, steamPlaytime_, std::move(records), &SteamAccountData::steamPlaytimeChanged);
}

void SteamAccountData::setSteamAppInfo(SteamAppInfo info) {
    publishValue(this, steamAppInfo_, std::move(info), &SteamAccountData::steamAppInfoChanged);
}

void SteamAccountData::setSteamAchievements(SteamAchievements achievements) {
    publishValue(this, steamAchievements_, std::move(achievements), &SteamAccountData::steamAchievementsChanged);
}

void SteamAccountData::setSteamPlayerLevel(std::optional<std::int64_t> level) {
    publishValue(this, steamPlayerLevel_, level, &SteamAccountData::steamPlayerLevelChanged);
}

QVariant SteamAccountData::steamPlayerLevelValue() const {
    // An invalid variant stands for an unknown level, so level 0 stays a real number. The cast
    // settles on Qt's 64-bit type, since std::int64_t is a different type on some platforms.
    return steamPlayerLevel_ ? QVariant::fromValue(static_cast<qint64>(*steamPlayerLevel_)) : QVariant();
}

}  // namespace tolvane::app
