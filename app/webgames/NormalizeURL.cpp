#include "app/webgames/NormalizeURL.h"

#include <QUrlQuery>

namespace tolvane::app::webgames {

namespace {

const QString kSearchAddress = QStringLiteral("https://duckduckgo.com/");

std::optional<QUrl> validURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// "8080" or "8080/path": digits, then the end or a slash.
bool looksLikePort(QStringView tail) {
    qsizetype digits = 0;
    while (digits < tail.size() && tail.at(digits).isNumber()) ++digits;
    return digits > 0 && (digits == tail.size() || tail.at(digits) == u'/');
}

// "mailto:..." or "about:...": a scheme-like head without a dot and a tail that is no port.
bool isOtherScheme(QStringView head, QStringView tail) {
    if (head.isEmpty() || !head.at(0).isLetter() || head.contains(u'.') || looksLikePort(tail)) return false;
    for (const QChar c : head) {
        if (!c.isLetter() && !c.isNumber() && c != u'+' && c != u'-' && c != u'.') return false;
    }
    return true;
}

std::optional<QUrl> webSearch(const QString& text) {
    QUrl url(kSearchAddress);
    QUrlQuery query;
    // A "+" left as it is reads as a space to the search service; the query's other delimiters are encoded by
    // QUrlQuery itself.
    QString value = text;
    value.replace(u'%', QStringLiteral("%25")).replace(u'+', QStringLiteral("%2B"));
    query.addQueryItem(QStringLiteral("q"), value);
    url.setQuery(query);
    if (!url.isValid()) return std::nullopt;
    return url;
}

}  // namespace

std::optional<QUrl> normalizeURL(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;

    if (text.contains(QStringLiteral("://"))) {
        const auto url = validURL(text);
        if (!url) return std::nullopt;
        const QString scheme = url->scheme().toLower();
        if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return std::nullopt;
        return url;
    }

    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0 && isOtherScheme(QStringView(text).left(colon), QStringView(text).mid(colon + 1))) {
        return std::nullopt;
    }

    const bool isLocalhost = text.startsWith(QStringLiteral("localhost"), Qt::CaseInsensitive);
    const bool hostLike = text.contains(u'.') || isLocalhost;
    if (hostLike && !text.contains(u' ')) {
        return validURL((isLocalhost ? QStringLiteral("http://") : QStringLiteral("https://")) + text);
    }
    return webSearch(text);
}

}  // namespace tolvane::app::webgames
