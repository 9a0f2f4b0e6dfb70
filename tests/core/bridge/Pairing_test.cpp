/*
 * Covers the pairing code from creation to use: its six-digit format, the comparison, the random
 * draws behind it, and the throttle that counts wrong guesses. The throttle tests depend on call
 * order, since each attempt changes the count that later ones see. Five wrong guesses lock it, and
 * after that even the right code is refused until reset.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/bridge/CompanionToken.h"
#include "core/bridge/SecureRandom.h"
#include "core/bridge/TokenThrottle.h"

namespace tolvane::bridge {
namespace {

// Six characters are not enough: signs, blanks and letters fail, and so does U+0661, a Unicode
// digit outside ASCII.
TEST(CompanionTokenTest, CodeFormat) {
    const struct {
        const char* code;
        bool valid;
    } cases[] = {{"012345", true},   {"000000", true},  {"999999", true},      {"", false},       {"12345", false},
                 {"1234567", false}, {"12a456", false}, {"12 456", false},     {"+12345", false}, {" 12345", false},
                 {"12345 ", false},  {"      ", false}, {"12345\u0661", false}};
    for (const auto& c : cases) EXPECT_EQ(isValidPairingCode(c.code), c.valid) << c.code;
}

TEST(CompanionTokenTest, Comparison) {
    // Two empty codes are equal as strings yet must not match, or an unset code would accept an
    // empty guess.
    EXPECT_FALSE(pairingCodesMatch("", ""));
    EXPECT_TRUE(pairingCodesMatch("123456", "123456"));
    EXPECT_FALSE(pairingCodesMatch("123456", "123457"));
    EXPECT_FALSE(pairingCodesMatch("123456", "1234567"));
    EXPECT_FALSE(pairingCodesMatch("123456", ""));
}

TEST(CompanionTokenTest, GeneratedCodesAreSixDigitsAndVary) {
    std::set<std::string> seen;
    bool leadingZero = false;
    for (int i = 0; i < 2000; ++i) {
        const auto code = generatePairingCode();
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(code);
        ASSERT_TRUE(isValidPairingCode(*code)) << *code;
        leadingZero = leadingZero || code->front() == '0';
        seen.insert(*code);
    }
    // 2000 draws from a million codes: repeats are rare, and about 200 codes start with 0.
    EXPECT_GT(seen.size(), 1990u);
    EXPECT_TRUE(leadingZero);
}

// Missing one of seven values in 400 uniform draws has a chance of about 1 in 10^26, so the full
// set can be demanded without flaky runs. A bound of 1 leaves 0 as the sole result.
TEST(SecureRandomTest, UniformDrawsStayBelowTheBoundAndReachEveryValue) {
    std::set<std::uint32_t> values;
    for (int i = 0; i < 400; ++i) {
        const auto value = secureUniform(7);
        ASSERT_TRUE(value);
        ASSERT_LT(*value, 7u);
        values.insert(*value);
    }
    EXPECT_EQ(values.size(), 7u);
    EXPECT_EQ(secureUniform(1), 0u);
}

TEST(TokenThrottleTest, FiveWrongCodesLockUntilReset) {
    TokenThrottle throttle;
    EXPECT_EQ(throttle.remainingAttempts(), 5u);
    EXPECT_FALSE(throttle.isLocked());
    for (std::uint64_t wrong = 1; wrong <= 4; ++wrong) {
        EXPECT_FALSE(throttle.attempt("000000", "123456"));
        EXPECT_EQ(throttle.remainingAttempts(), 5u - wrong);
    }
    // An empty guess costs an attempt like any other, taking the count from four to the locking
    // fifth.
    EXPECT_FALSE(throttle.attempt("", "123456"));
    EXPECT_TRUE(throttle.isLocked());
    EXPECT_EQ(throttle.remainingAttempts(), 0u);
    EXPECT_FALSE(throttle.attempt("123456", "123456"));
    // The refused right code did not raise the count: it stays at 5, which also keeps the
    // remaining attempts at 0 instead of passing below it.
    EXPECT_EQ(throttle.failures(), 5u);
    throttle.reset();
    EXPECT_TRUE(throttle.attempt("123456", "123456"));
    EXPECT_EQ(throttle.remainingAttempts(), 5u);
}

// A right code does not clear the wrong ones: a companion that also knows the code cannot keep guessing by
// interleaving right codes, so the code's whole life allows five wrong guesses.
TEST(TokenThrottleTest, RightCodeKeepsTheFailureCount) {
    TokenThrottle throttle;
    for (int round = 0; round < 4; ++round) {
        EXPECT_FALSE(throttle.attempt("000000", "123456"));
        EXPECT_TRUE(throttle.attempt("123456", "123456"));
    }
    // Four rounds hold four wrong and four right codes; just the wrong ones count, so 5 - 4 = 1.
    EXPECT_EQ(throttle.remainingAttempts(), 1u);
    EXPECT_FALSE(throttle.attempt("000001", "123456"));
    EXPECT_TRUE(throttle.isLocked());
    EXPECT_FALSE(throttle.attempt("123456", "123456"));
}

TEST(TokenThrottleTest, EmptyExpectedCodeNeverMatches) {
    TokenThrottle throttle;
    EXPECT_FALSE(throttle.attempt("", ""));
    EXPECT_EQ(throttle.failures(), 1u);
}

}  // namespace
}  // namespace tolvane::bridge
