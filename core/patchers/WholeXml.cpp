/*
 * Checks in one forward pass, without building a tree, that a text is a complete XML document
 * simple enough to edit in place. Byte-level checks run first; then a reader alternates between
 * character data and one piece of markup, sharing a position and a stack of open element names. A
 * step that fails ends the whole check.
 */
#include "core/patchers/WholeXml.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tolvane::patchers {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up count, so UTF-8 names pass undecoded. The cast is needed where char is
// signed, since such bytes would be negative there.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document() {
        bool rootSeen = false;
        while (true) {
            if (!characterData()) return false;
            // The end is accepted only after a root element and with the stack empty, so a file
            // cut off inside an element fails here.
            if (at_ == text_.size()) return rootSeen && open_.empty();
            if (!markup(rootSeen)) return false;
        }
    }

private:
    // Text up to the next "<": its entity references closed, and nothing but spaces outside the root element.
    bool characterData() {
        bool text = false;
        for (; at_ < text_.size() && text_[at_] != '<'; ++at_) {
            if (!isSpace(text_[at_])) text = true;
            if (text_[at_] == '&' && !entityReference()) return false;
        }
        return !text || !open_.empty();
    }

    // Only looks ahead; characterData then walks over the reference itself. "&#38;" passes with
    // "#38", "&;" fails as empty, and "& b;" fails on the space.
    bool entityReference() const {
        const std::size_t end = text_.find(';', at_);
        if (end == std::string_view::npos || end == at_ + 1) return false;
        const std::string_view reference = text_.substr(at_ + 1, end - at_ - 1);
        return std::all_of(reference.begin(), reference.end(), [](char c) { return isNameChar(c) || c == '#'; });
    }

    bool skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    void skipSpaces() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    }

    std::string_view name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    bool markup(bool& rootSeen) {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with("<?")) return skipPast("?>");
        if (rest.starts_with("<!--")) return skipPast("-->");
        // CDATA is content, so it needs an open element around it.
        if (rest.starts_with("<![CDATA[")) return !open_.empty() && skipPast("]]>");
        if (rest.starts_with("<!DOCTYPE")) {
            const std::size_t end = text_.find('>', at_);
            // A "[" before the first ">" opens an internal subset, whose declarations can hold ">"
            // themselves, so this simple search could not find the real end.
            if (end == std::string_view::npos || text_.substr(at_, end - at_).find('[') != std::string_view::npos)
                return false;
            at_ = end + 1;
            return !rootSeen;
        }
        if (rest.starts_with("</")) {
            at_ += 2;
            const std::string_view closed = name();
            skipSpaces();
            if (open_.empty() || closed != open_.back() || at_ == text_.size() || text_[at_] != '>') return false;
            open_.pop_back();
            ++at_;
            return true;
        }
        ++at_;
        // A second root element is refused.
        if (open_.empty() && rootSeen) return false;
        const std::string_view opened = name();
        if (opened.empty()) return false;
        while (true) {
            // Remembers the position to demand space before each attribute: in a="1"b="2" nothing
            // is skipped after the first value, so the check below fails.
            const std::size_t before = at_;
            skipSpaces();
            if (at_ == text_.size()) return false;
            if (text_.substr(at_).starts_with("/>")) {
                at_ += 2;
                // A self-closing element is complete at once: it counts as the root but is not
                // pushed.
                rootSeen = true;
                return true;
            }
            if (text_[at_] == '>') {
                ++at_;
                rootSeen = true;
                open_.emplace_back(opened);
                return true;
            }
            if (at_ == before || name().empty()) return false;
            skipSpaces();
            if (at_ == text_.size() || text_[at_] != '=') return false;
            ++at_;
            skipSpaces();
            if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
            // Searches for the same quote character that opened the value, so the other kind may
            // appear inside.
            const std::size_t end = text_.find(text_[at_], at_ + 1);
            if (end == std::string_view::npos || text_.substr(at_, end - at_).find('<') != std::string_view::npos)
                return false;
            at_ = end + 1;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<std::string> open_;
};

}  // namespace

bool readsAsWholeXml(std::string_view text) {
    // Removes one mark only; a second one would fail as text outside the root element.
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    // The c >= 0 test lets UTF-8 bytes through where char is signed.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return (c >= 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F; })) {
        return false;
    }
    return Reader(text).document();
}

}  // namespace tolvane::patchers
