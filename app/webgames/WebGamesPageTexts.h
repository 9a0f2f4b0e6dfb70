#pragma once

#include <QString>

#include <string_view>

#include "app/webgames/WebGameFilters.h"
#include "app/webgames/WebGraphicsPreset.h"

// The texts and symbols the web games page shows that follow from its state: the filter strip's symbols, the
// games grid's heading, a card's status capsule, the graphics popover's percentages and the hero's field and
// button texts.
namespace tolvane::app::webgames {

std::string_view genreSymbol(WebGameGenre genre);
std::string_view presetSymbol(WebGraphicsPreset preset);

// "Instant Play & Open-Source Web Ports" for All, else the genre's name and " Web Games".
QString gridHeading(WebGameGenre genre);

// What a card's status capsule says, and whether it warns (orange) that the game needs the user's own files.
struct StatusCapsule {
    std::string_view text;
    bool warns = false;
};
StatusCapsule statusCapsule(bool isPortal, bool requiresOwnFiles);

// A factor as a whole percentage, halves rounded away from zero: 1.049 -> "105%", 0.875 -> "88%".
QString percentText(double factor);

// The address field's placeholder, naming two of the catalogue's game sites.
QString addressPlaceholder();
// The guide button's hover help for the guide portal's host.
QString guideHelp(const QString& host);

// Whether the text holds more than white space and line breaks.
bool hasContent(const QString& text);

}  // namespace tolvane::app::webgames
