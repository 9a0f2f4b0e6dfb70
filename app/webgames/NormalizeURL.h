#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tolvane::app::webgames {

// Typed text as the page to open: an http or https address as typed; a host-like text ("example.org/x",
// "localhost:8080") with the scheme put in front (http for localhost, https otherwise), its letters unchanged;
// anything else as a web search whose one query item "q" holds the trimmed text. Refused (none): empty text,
// another scheme ("ftp://...", "mailto:a@b", "about:blank"), or an address that does not parse.
std::optional<QUrl> normalizeURL(const QString& typed);

}  // namespace tolvane::app::webgames
