/*
 * Replaces or detects control characters in text that may mix UTF-8 with single-byte characters.
 * EachCharacter splits the text, trying a UTF-8 sequence first and falling back to one byte, and
 * hands each piece with its control flag to a callback; both public functions are such callbacks,
 * so they agree on what a control character is.
 */
#include "common/shown_text.h"

namespace tav {

namespace {

// The length of the UTF-8 sequence at text[i] (2 to 4), or 0 when none begins there.
std::size_t Utf8Length(std::string_view text, std::size_t i, unsigned& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    std::size_t n = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    if (n == 0 || i + n > text.size()) return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C2 9B, 2
    // shifted left by 6 plus 0x1B gives U+009B, a control character.
    codePoint = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    if ((n == 3 && codePoint < 0x800) ||
        (n == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return n;
}

// Calls Shown(from, length, control) for each character of the text.
template <typename F>
void EachCharacter(std::string_view text, F&& shown) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        unsigned codePoint = 0;
        const std::size_t n = b < 0x80 ? 0 : Utf8Length(text, i, codePoint);
        if (n > 0) {
            shown(i, n, codePoint >= 0x80 && codePoint <= 0x9F);
            i += n;
            continue;
        }
        // Reached by ASCII and by bytes that begin no valid sequence: a lone 0x9B is flagged, a
        // lone 0xE9 is kept.
        shown(i, 1, b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F));
        ++i;
    }
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EachCharacter(text, [&](std::size_t from, std::size_t n, bool control) {
        if (control)
            out += '?';
        else
            out.append(text.substr(from, n));
    });
    return out;
}

bool HoldsControlCharacter(std::string_view text) {
    bool found = false;
    EachCharacter(text, [&](std::size_t, std::size_t, bool control) { found = found || control; });
    return found;
}

}  // namespace tav
