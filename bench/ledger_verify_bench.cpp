// Verifying a sealed profile ledger of 100,000 lines, beside OpenSSL's bare HMAC-SHA256 and SHA-256 of the same
// lines (the work verification cannot avoid), and the level status of 200 imported games over that ledger. At the
// end the program prints the verification's time over OpenSSL's (target at most 3x).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

#include "bench/WallTimeComparison.h"
#include "core/ledger/GamerLevelStatus.h"
#include "core/ledger/LedgerDigest.h"
#include "core/ledger/LocalProgress.h"
#include "core/ledger/ProfileLedger.h"

namespace {

using namespace tolvane::ledger;

constexpr int kLines = 100'000;
constexpr int kGames = 200;
const std::vector<std::uint8_t> kKey(32, 0x3c);

std::string gameKey(int index) { return "local:/games/game-" + std::to_string(index % kGames) + "/game.exe"; }

const std::vector<SealedEntry>& ledgerEntries() {
    static const std::vector<SealedEntry> entries = [] {
        std::vector<SealedEntry> sealed;
        sealed.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            const EventKind kind = i % 3 == 0 ? EventKind::VerifiedSaveBackup : EventKind::VerifiedSession;
            const SealRequest request{1'700'000'000 + 20'000LL * i,
                                      kind,
                                      gameKey(i),
                                      "Game " + std::to_string(i % kGames),
                                      "unknown",
                                      kind == EventKind::VerifiedSaveBackup ? std::to_string(i) : "",
                                      1800,
                                      8};
            // Sealing scans the list for the daily window; building the fixture seals against the recent tail.
            const std::size_t tail = sealed.size() < 8 ? 0 : sealed.size() - 8;
            SealedEntry entry = sealNextEntry(std::span(sealed).subspan(tail), request, kKey);
            entry.seq = static_cast<std::int64_t>(sealed.size());
            if (!sealed.empty()) {
                entry.prevHash = sha256Hex(sealed.back().canonicalChainInput());
                entry.signatureHex = hmacSha256Hex(entry.canonicalPayload(), kKey);
            }
            sealed.push_back(std::move(entry));
        }
        return sealed;
    }();
    return entries;
}

const std::string& ledgerFileText() {
    static const std::string text = ledgerText(ledgerEntries());
    return text;
}

void BM_VerifyLedger(benchmark::State& state) {
    const std::string& text = ledgerFileText();
    for (auto _ : state) {
        const VerificationResult result = verifyLedgerText(text, kKey);
        if (result.verifiedEntries.size() != kLines) state.SkipWithError("the fixture does not verify");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// One HMAC of each payload and one SHA-256 of each chain input, with OpenSSL directly.
void BM_OpensslDigestsOfTheSameLines(benchmark::State& state) {
    std::vector<std::string> payloads;
    std::vector<std::string> chainInputs;
    for (const SealedEntry& entry : ledgerEntries()) {
        payloads.push_back(entry.canonicalPayload());
        chainInputs.push_back(entry.canonicalChainInput());
    }
    unsigned char digest[32];
    unsigned int length = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < payloads.size(); ++i) {
            HMAC(EVP_sha256(), kKey.data(), static_cast<int>(kKey.size()),
                 reinterpret_cast<const unsigned char*>(payloads[i].data()), payloads[i].size(), digest, &length);
            benchmark::DoNotOptimize(digest);
            SHA256(reinterpret_cast<const unsigned char*>(chainInputs[i].data()), chainInputs[i].size(), digest);
            benchmark::DoNotOptimize(digest);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The level status as the profile manager computes it: over the entries gathered by game once, when the ledger
// was published.
void BM_LevelStatusOf200Games(benchmark::State& state) {
    const std::vector<SealedEntry>& entries = ledgerEntries();
    const LedgerByGame byGame(entries);
    for (auto _ : state) {
        std::vector<LocalGameProgressSummary> local;
        local.reserve(kGames);
        for (int game = 0; game < kGames; ++game) {
            local.push_back(byGame.progress(gameKey(game), "Game " + std::to_string(game), nullptr));
        }
        const GamerLevelStatus status = computeGamerLevelStatus({{}, std::nullopt, nullptr, local, entries, 0});
        benchmark::DoNotOptimize(status);
    }
}

// Both sides run for a few seconds, so both are measured over the same warm allocator and caches; the first
// verification also pays for the memory its entries first take.
BENCHMARK(BM_VerifyLedger)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OpensslDigestsOfTheSameLines)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LevelStatusOf200Games)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_VerifyLedger", "verification",
                                         "BM_OpensslDigestsOfTheSameLines", "OpenSSL's digests", 3.0);
}
