/*
 * Checks how the text of a core's info file becomes a name, version, extension list and full-path
 * flag.
 */
#include <gtest/gtest.h>

#include "emu/registry/CoreInfoFile.h"

namespace zentaris::registry {
namespace {

TEST(CoreInfoFile, ReadsTheCoreIdentityFromInfoLines) {
    // CRLF line ends, indentation and trailing blanks are trimmed, the empty part in "nes||fds" is
    // dropped, and corename beats display_name.
    const auto info = parse_core_info(
        "# Software Information\r\ndisplay_name = \"Nintendo - NES (Core)\"\n  corename = \"Core\"  \n"
        "supported_extensions = \"nes||fds|unf\"\ndisplay_version = \"1.2\"\nneeds_fullpath = \"true\"\nbroken line\n");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->name, "Core");
    EXPECT_EQ(info->version, "1.2");
    EXPECT_TRUE(info->need_fullpath);
    EXPECT_EQ(info->extensions, (std::vector<std::string>{"nes", "fds", "unf"}));

    const auto named = parse_core_info("display_name = \"Only Display\"\n");
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->name, "Only Display");
    EXPECT_EQ(named->version, "0.0");
    EXPECT_FALSE(named->need_fullpath);

    // Without either name line there is no result.
    EXPECT_FALSE(parse_core_info("license = \"GPL\"\n").has_value());
    EXPECT_FALSE(parse_core_info("").has_value());
}

}  // namespace
}  // namespace zentaris::registry
