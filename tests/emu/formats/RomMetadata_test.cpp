/*
 * Pins the exact JSON text of the ROM metadata and the fixed strings of the encryption states.
 * Whole strings are compared, so key order, spacing and escaping are part of the contract, and a
 * renamed or moved key fails at once. One case also feeds the output to the project's JSON reader
 * to prove that it can be read back.
 */
#include "emu/formats/RomMetadata.h"

#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "emu/formats/ResolvedGamePackage.h"

namespace zentaris::formats {
namespace {

TEST(RomMetadataJson, WritesTheKeysInOrderOnOneLine) {
    RomMetadata metadata;
    metadata.system = ConsoleSystem::Saturn;
    metadata.title = "Say \"Hi\"";
    metadata.game_id = "T-1234";
    metadata.region = "Saturn";
    metadata.format = "Sega Saturn Disc Image";
    metadata.layout = "IP.BIN (SEGASATURN)";
    // The largest 64-bit value must come out digit for digit; passing through a double or a signed
    // type would change it.
    metadata.file_size_bytes = 18446744073709551615ull;
    metadata.header_checksum_ok = true;
    metadata.detected_by_magic = true;
    // System name, family and recommended core are never set above: they are derived from the
    // system value.
    EXPECT_EQ(metadata.to_json(),
              "{\"system_id\":\"saturn\",\"system_name\":\"Sega Saturn\",\"family\":\"Sega\","
              "\"recommended_core\":\"libretro:mednafen_saturn\",\"title\":\"Say \\\"Hi\\\"\","
              "\"game_id\":\"T-1234\",\"region\":\"Saturn\",\"format\":\"Sega Saturn Disc Image\","
              "\"layout\":\"IP.BIN (SEGASATURN)\",\"file_size_bytes\":18446744073709551615,"
              "\"header_checksum_ok\":true,\"detected_by_magic\":true}");
}

TEST(RomMetadataJson, UnknownSystemWithAbsentChecksumWritesNull) {
    RomMetadata metadata;
    metadata.title = "x\x01y";
    const std::string json = metadata.to_json();
    EXPECT_EQ(json,
              "{\"system_id\":\"unknown\",\"system_name\":\"Unknown Console Format\",\"family\":\"Other\","
              "\"recommended_core\":\"none\",\"title\":\"x\\u0001y\",\"game_id\":\"\",\"region\":\"\","
              "\"format\":\"\",\"layout\":\"\",\"file_size_bytes\":0,\"header_checksum_ok\":null,"
              "\"detected_by_magic\":false}");
    const auto parsed = tolvane::json::try_parse_json(json);
    ASSERT_TRUE(parsed.has_value());
    // Reading the text back must restore the original byte, not the escape.
    EXPECT_EQ(parsed->get("title")->as_str(), "x\x01y");
    // The checksum has three states, and false must stay distinct from the null written for an
    // absent value.
    metadata.header_checksum_ok = false;
    EXPECT_NE(metadata.to_json().find("\"header_checksum_ok\":false,"), std::string::npos);
}

// Tokens are plain lower-case identifiers, while labels are display text and may hold UTF-8 such
// as the middle dot.
TEST(EncryptionState, TokensAndLabels) {
    EXPECT_EQ(token(EncryptionState::ReadyUnencrypted), "ready_unencrypted");
    EXPECT_EQ(label(EncryptionState::ReadyUnencrypted), "Unencrypted \xC2\xB7 Ready");
    EXPECT_EQ(token(EncryptionState::HomebrewElf), "homebrew_elf");
    EXPECT_EQ(label(EncryptionState::HomebrewElf), "Homebrew Executable \xC2\xB7 Ready");
    EXPECT_EQ(token(EncryptionState::RetailEncryptedDrm), "retail_encrypted_drm");
    EXPECT_EQ(label(EncryptionState::RetailEncryptedDrm), "Retail Encrypted (DRM / Console Keys)");
    EXPECT_EQ(token(EncryptionState::OpticalDiscImage), "optical_disc_image");
    EXPECT_EQ(label(EncryptionState::CartridgeRom), "Cartridge ROM");
}

}  // namespace
}  // namespace zentaris::formats
