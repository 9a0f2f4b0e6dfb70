/*
 * Composes the credits of the about page and the legal notice. allAttributions joins the two
 * tables generated at configuration with the external-only row kept here, and legalNotice walks
 * that joined list, so a row added to one of the three reaches both the page and the copied text.
 */
#include "app/about/Attributions.h"

namespace tolvane::app::about {

const std::vector<Attribution>& externalOnlyAttributions() {
    static const std::vector<Attribution> rows = {
        {"Sunshine & Moonlight",
         "GPL-3.0 (External Only)",
         "Optional third-party screen streaming host and iOS client installed and run independently by the user.",
         {}},
    };
    return rows;
}

std::vector<Attribution> allAttributions() {
    std::vector<Attribution> rows = linkedAttributions();
    // begin and end come from two separate calls, so the function must return a reference to the
    // same vector each time; returned copies would pair iterators of different vectors.
    rows.insert(rows.end(), attributedFonts().begin(), attributedFonts().end());
    rows.insert(rows.end(), externalOnlyAttributions().begin(), externalOnlyAttributions().end());
    return rows;
}

std::string displayVersion(const std::string& compiled) { return compiled.empty() ? "8.0" : compiled; }

std::string displayBuild(const std::string& compiled) { return compiled.empty() ? "80" : compiled; }

std::string authorshipStatement() {
    return "Tolvane Studio is its authors' own work, written from scratch for Linux. It is built on the open-source "
           "libraries and fonts credited below, each under its own licence, and starts only the engines you install "
           "yourself.";
}

std::string legalNotice(const std::string& version, const std::string& build) {
    std::string notice = "Tolvane Studio v" + version + " (Build " + build + ")";
    notice += "\n" + authorshipStatement();
    notice += "\nIt does not ship Windows, Wine, CrossOver, Steam, or game files.";
    notice += "\nOpen-source notices:";
    // The first row follows the colon after a space, the later ones after a semicolon:
    // "Open-source notices: A (MIT); B (Zlib)."
    const char* separator = " ";
    for (const Attribution& row : allAttributions()) {
        notice += separator + row.name + " (" + row.licence + ")";
        separator = "; ";
    }
    notice += ".";
    notice +=
        "\nAll trademarks of other companies (Apple, Microsoft, Valve, CodeWeavers, Rockstar Games) belong to their "
        "respective owners.";
    return notice;
}

}  // namespace tolvane::app::about
