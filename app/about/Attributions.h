#pragma once

#include <string>
#include <vector>

// What the about page credits and the legal notice it copies. The linked libraries and the fonts come from a
// table written when the build is configured, from what the application program links (cmake/Attributions.cmake),
// so a library cannot ship without its notice.
namespace tolvane::app::about {

struct Attribution {
    std::string name;
    // An SPDX licence expression, or how the software is used when it is never linked.
    std::string licence;
    std::string detail;
    // The shared objects it is loaded from, by file-name prefix; none for a font or software run apart.
    std::vector<std::string> sharedObjects;
};

// The libraries the program links, one notice a library (generated).
const std::vector<Attribution>& linkedAttributions();
// The typefaces the interface draws with (generated).
const std::vector<Attribution>& attributedFonts();
// Software that is never linked: the streaming host and client that the user installs and runs apart.
const std::vector<Attribution>& externalOnlyAttributions();

// Every notice in the order the page shows them: linked libraries, fonts, then the external-only software.
std::vector<Attribution> allAttributions();

// The version and the build number shown: "8.0" and "80" when the build was configured without one.
std::string displayVersion(const std::string& compiled);
std::string displayBuild(const std::string& compiled);

// Whose work the program is and what it is built on: the first card of the page and a line of the notice.
std::string authorshipStatement();

// The plain-text legal notice: "Tolvane Studio v<version> (Build <build>)", the authorship statement, what is not
// shipped, every notice with its licence, and the trademarks; lines joined by a single line feed, none at the end.
std::string legalNotice(const std::string& version, const std::string& build);

}  // namespace tolvane::app::about
