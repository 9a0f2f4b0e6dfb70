/*
 * Checks the SHA-256, HMAC and hex functions of the ledger against sources outside the code:
 * published vectors, known digests and the openssl command. Parameterised tests run each vector
 * through both the function that computes a code and the one that verifies it. A second table then
 * varies one good signature to show that verification accepts the exact lower-case text and
 * refuses changed forms of it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/ledger/LedgerDigest.h"

namespace tolvane::ledger {
namespace {

std::vector<std::uint8_t> repeated(std::uint8_t byte, std::size_t count) {
    // Parentheses ask for count copies of the byte; braces would be taken as a list of two
    // elements.
    return std::vector<std::uint8_t>(count, byte);
}
// An iterator does not convert to a byte, so these braces select the constructor that copies a
// range.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

struct HmacCase {
    const char* name;
    std::vector<std::uint8_t> key;
    std::string data;
    const char* expected;

    // GoogleTest finds this friend through the argument type and prints the case name, where it
    // would otherwise print the members or raw bytes.
    friend void PrintTo(const HmacCase& c, std::ostream* os) { *os << c.name; }
};

class RfcHmacVectors : public ::testing::TestWithParam<HmacCase> {};

TEST_P(RfcHmacVectors, MatchThePublishedCodes) {
    const HmacCase& c = GetParam();
    EXPECT_EQ(hmacSha256Hex(c.data, c.key), c.expected);
    // Verification takes the published text itself, so it is tested apart from the code computed
    // in the line above.
    EXPECT_TRUE(verifyHmacSha256Hex(c.expected, c.data, c.key));
}

// RFC 4231 test cases 1, 2, 3, 4, 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    Rfc4231, RfcHmacVectors,
    ::testing::Values(
        HmacCase{"case1", repeated(0x0b, 20), "Hi There",
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacCase{"case2", bytesOf("Jefe"), "what do ya want for nothing?",
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacCase{"case3", repeated(0xaa, 20), std::string(50, '\xdd'),
                 "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        HmacCase{"case4",
                 {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d,
                  0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19},
                 std::string(50, '\xcd'),
                 "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        HmacCase{"case6", repeated(0xaa, 131), "Test Using Larger Than Block-Size Key - Hash Key First",
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        HmacCase{"case7", repeated(0xaa, 131),
                 "This is a test using a larger than block-size key and a larger than block-size data. The key "
                 "needs to be hashed before being used by the HMAC algorithm.",
                 "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"}));

// Returns what the command writes to standard output, or an empty text if the pipe cannot be
// opened. The exit status is not reported, so callers have to judge by the output.
std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // The loop has read to the end by now, so the command is not left waiting on a full pipe while
    // pclose waits for it to finish.
    pclose(pipe);
    return output;
}

// The openssl command line is an independent oracle for texts with separators, quotes and non-ASCII bytes.
TEST(LedgerDigest, AgreesWithTheOpensslCommand) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ledger-digest-oracle.txt";
    const std::string payload = "0|1765843200|14:verifiedSession|9:local:/a|b|6:Ünïcø|0:|-3";
    const std::string key = "ledger-oracle-key";
    // Binary mode writes the bytes unchanged, so openssl hashes exactly the text that is passed to
    // our functions. The temporary stream is closed before the commands start.
    std::ofstream(file, std::ios::binary) << payload;
    const std::string hmacLine = commandOutput("openssl dgst -sha256 -hmac '" + key + "' -r '" + file.string() + "'");
    const std::string shaLine = commandOutput("openssl dgst -sha256 -r '" + file.string() + "'");
    // Removed ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // keep the file.
    std::filesystem::remove(file);
    // If openssl is missing, the output is empty. The length check stops the test there, before
    // substr compares a short text.
    ASSERT_GE(hmacLine.size(), 64u);
    ASSERT_GE(shaLine.size(), 64u);
    // With -r the line starts with the digest and the file name follows, so the first 64
    // characters are the 32 bytes in hex.
    EXPECT_EQ(hmacSha256Hex(payload, bytesOf(key)), hmacLine.substr(0, 64));
    EXPECT_EQ(sha256Hex(payload), shaLine.substr(0, 64));
}

TEST(LedgerDigest, Sha256OfKnownTexts) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(LedgerDigest, HexDecodingTakesOnlyLowerCasePairs) {
    // The empty text decodes to an empty list, which differs from the absent result that the
    // refused texts below give.
    EXPECT_EQ(decodeLowercaseHex(""), std::vector<std::uint8_t>{});
    EXPECT_EQ(decodeLowercaseHex("00ff1a"), (std::vector<std::uint8_t>{0x00, 0xff, 0x1a}));
    // One digit is half a byte, so an odd length is refused.
    EXPECT_FALSE(decodeLowercaseHex("0"));
    EXPECT_FALSE(decodeLowercaseHex("0A"));
    EXPECT_FALSE(decodeLowercaseHex("0g"));
    EXPECT_FALSE(decodeLowercaseHex("0 "));
}

struct SignatureCase {
    const char* name;
    std::string signature;
    bool verifies;

    friend void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }
};

class SignatureForms : public ::testing::TestWithParam<SignatureCase> {};

const std::vector<std::uint8_t> kDigestKey = repeated(0x42, 32);
// Objects in one source file are initialised in the order of their definitions, so the key has to
// stay above this line.
const std::string kGood = hmacSha256Hex("payload", kDigestKey);

std::string upper(std::string text) {
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast. Digits pass through unchanged.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_P(SignatureForms, OnlyTheExactLowerCaseCodeVerifies) {
    EXPECT_EQ(verifyHmacSha256Hex(GetParam().signature, "payload", kDigestKey), GetParam().verifies);
}

// Each refused form breaks one rule. The 65-digit text begins with the whole good code, so
// comparing only the first 64 characters would let it pass. The code of another payload has the
// right length and alphabet, so only its value can give it away.
INSTANTIATE_TEST_SUITE_P(Forms, SignatureForms,
                         ::testing::Values(SignatureCase{"exact", kGood, true},
                                           SignatureCase{"upperCase", upper(kGood), false},
                                           SignatureCase{"digits63", kGood.substr(0, 63), false},
                                           SignatureCase{"digits65", kGood + "0", false},
                                           SignatureCase{"otherCode", hmacSha256Hex("payloaD", kDigestKey), false},
                                           SignatureCase{"empty", "", false}));

// The keys differ only in the lowest bit of each byte, 0x42 against 0x43.
TEST(LedgerDigest, AnotherKeyDoesNotVerify) { EXPECT_FALSE(verifyHmacSha256Hex(kGood, "payload", repeated(0x43, 32))); }

}  // namespace
}  // namespace tolvane::ledger
