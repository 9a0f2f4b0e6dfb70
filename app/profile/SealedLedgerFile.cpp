/*
 * Reads the sealed ledger in the vault root and adds events to it by rewriting the whole file. An
 * append takes the write lock, reads and verifies the file, copies it aside if any line was
 * rejected, seals the new event after the verified entries and replaces the file in one step. File
 * system errors caught on the way come back as an outcome with a reason. A missing ledger and an
 * unreadable one are kept apart throughout, because only the first may be started anew.
 */
#include "app/profile/SealedLedgerFile.h"

#include <QLoggingCategory>

#include <array>
#include <ctime>
#include <memory>
#include <system_error>

#include "app/files/StateFiles.h"
#include "core/files/WholeFile.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::gamer {
namespace {

Q_LOGGING_CATEGORY(ledgerLog, "tolvane.profile.ledger")

namespace fs = std::filesystem;

// Owner-only access, used when there is no existing file whose permissions can be carried over.
constexpr unsigned kNewLedgerMode = 0600;

std::string tamperedCopyStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    return stamp.data();
}

// Copies the damaged ledger to the first free set-aside name; false (with the reason) when no copy was made.
bool setAside(const fs::path& ledger, std::chrono::system_clock::time_point now, patchers::FileSystem& files,
              std::string& reason) {
    const std::string base = "profile-ledger.tampered-" + tamperedCopyStamp(now);
    // Tries the plain name, then "-1" up to "-999". A false from the copy moves on to the next
    // name, so an earlier set-aside copy is not overwritten; an exception ends the search with the
    // system's reason.
    for (int counter = 0; counter < 1000; ++counter) {
        const fs::path aside = ledger.parent_path() /
                               (base + (counter == 0 ? std::string() : "-" + text::formatInteger(counter)) + ".bak");
        try {
            if (files.copyExclusively(ledger, aside)) {
                qCWarning(ledgerLog).noquote() << "The ledger held lines that did not verify; copied it to"
                                               << QString::fromStdString(aside.string()) << "before rewriting it";
                statefiles::tellSetAside(
                    {ledger, "held entries that did not verify, so only the verified ones were kept", aside});
                return true;
            }
        } catch (const fs::filesystem_error& error) {
            reason = error.code().message();
            return false;
        }
    }
    reason = "every set-aside name is taken";
    return false;
}

}  // namespace

LedgerFileReading readLedgerFile(const fs::path& vaultRoot) {
    const fs::path file = vaultRoot / kLedgerFileName;
    std::error_code error;
    if (!fs::exists(file, error)) {
        // exists() also returns false when the check itself fails, so the error code decides
        // between "not there" and "cannot tell".
        return {error ? LedgerFileReading::State::Unreadable : LedgerFileReading::State::Missing, {}};
    }
    std::optional<std::string> bytes = files::readWholeFile(file);
    if (!bytes) return {LedgerFileReading::State::Unreadable, {}};
    return {LedgerFileReading::State::Read, std::move(*bytes)};
}

bool vaultHoldsLedger(const fs::path& vaultRoot) {
    std::error_code error;
    const fs::path file = vaultRoot / kLedgerFileName;
    const bool present = fs::exists(file, error);
    if (error) return true;  // unknown counts as present: a key is never made over a ledger we cannot see
    if (!present) return false;
    const std::uintmax_t size = fs::file_size(file, error);
    // An empty file counts as no ledger, since it holds no entry sealed with an earlier key; an
    // unknown size counts as present.
    return error || size > 0;
}

LedgerAppend appendToLedgerFile(const fs::path& vaultRoot, const ledger::SealRequest& request,
                                std::span<const std::uint8_t> key, patchers::FileSystem& files,
                                std::chrono::system_clock::time_point now) {
    const fs::path file = vaultRoot / kLedgerFileName;
    // Declared outside the try block so that the lock lasts until the function returns, covering
    // the read, the copy and the rewrite.
    std::unique_ptr<patchers::WriteLock> lock;
    try {
        lock = files.lockForWriting(file);
    } catch (const fs::filesystem_error& error) {
        return {LedgerAppend::Outcome::WriteFailed, {}, error.code().message()};
    }
    const LedgerFileReading reading = readLedgerFile(vaultRoot);
    // Going on would replace entries that could not be read with a file holding just the new one.
    // A missing ledger passes with empty bytes and gets its first entry.
    if (reading.state == LedgerFileReading::State::Unreadable) {
        return {LedgerAppend::Outcome::Unreadable, {}, "the ledger file cannot be read"};
    }
    ledger::VerificationResult verified = ledger::verifyLedgerText(reading.bytes, key);
    if (!verified.isIntact()) {
        std::string reason;
        // The rewrite below leaves the rejected lines out, so this copy is what preserves them.
        if (!setAside(file, now, files, reason)) return {LedgerAppend::Outcome::SetAsideFailed, {}, reason};
    }
    std::vector<ledger::SealedEntry> entries = std::move(verified.verifiedEntries);
    // The new entry is sealed on the verified ones alone: 5 verified and 2 rejected lines give a
    // file of 6 entries.
    entries.push_back(ledger::sealNextEntry(entries, request, key));
    try {
        files.writeAtomically(file, ledger::ledgerText(entries), files.permissions(file).value_or(kNewLedgerMode));
    } catch (const fs::filesystem_error& error) {
        return {LedgerAppend::Outcome::WriteFailed, {}, error.code().message()};
    }
    return {LedgerAppend::Outcome::Written, std::move(entries), {}};
}

}  // namespace tolvane::app::gamer
