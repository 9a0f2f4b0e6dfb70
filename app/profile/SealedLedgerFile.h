#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/ledger/ProfileLedger.h"
#include "core/patchers/FileSystem.h"

// The sealed profile ledger file in the vault root, read and appended to by whichever process holds the vault's
// lock: an append re-reads and verifies the file under the lock and seals on what it found, so two processes
// never fork the chain.
namespace tolvane::app::gamer {

inline constexpr const char* kLedgerFileName = "profile-ledger.tll";

struct LedgerFileReading {
    enum class State { Missing, Unreadable, Read };
    State state = State::Missing;
    std::string bytes;
};

LedgerFileReading readLedgerFile(const std::filesystem::path& vaultRoot);

// Whether the vault holds a ledger with at least one byte (a key may then no longer be made afresh).
bool vaultHoldsLedger(const std::filesystem::path& vaultRoot);

struct LedgerAppend {
    enum class Outcome { Written, Unreadable, SetAsideFailed, WriteFailed };
    Outcome outcome = Outcome::Written;
    // The verified entries after a write, the new one last.
    std::vector<ledger::SealedEntry> entries;
    // The system's reason for a failure.
    std::string reason;
};

// Seals the event after the entries the file holds now and rewrites the file. A file with rejected lines is
// first copied to "profile-ledger.tampered-<local yyyyMMdd-HHmmss>.bak" ("-1", "-2"… before ".bak" when the
// name is taken); without that copy nothing is written.
LedgerAppend appendToLedgerFile(const std::filesystem::path& vaultRoot, const ledger::SealRequest& request,
                                std::span<const std::uint8_t> key, patchers::FileSystem& files,
                                std::chrono::system_clock::time_point now);

}  // namespace tolvane::app::gamer
