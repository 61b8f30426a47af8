/*
 * Converts settings between text and numbers. ToText writes floats and vectors; ParseVector3 goes
 * the other way, cutting the text with SplitText and reading each word through
 * SettingTextToDouble. Bad input yields zeros, not an error.
 */
#include "effect/EffectSettingText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include "core/CVariableManagerClass.h"

EffectTypeName ToText(float value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot and adds no digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return EffectTypeName(out.str());
}

EffectTypeName ToText(const HalixVector3& value) {
    std::string text = ToText(value.x).GetString();
    text += ' ';
    text += ToText(value.y).GetString();
    text += ' ';
    text += ToText(value.z).GetString();
    return EffectTypeName(std::move(text));
}

std::vector<EffectTypeName> SplitText(std::string_view text, std::string_view delimiters,
                                      unsigned maxSplits) {
    std::vector<EffectTypeName> words;
    size_t start = 0;
    for (;;) {
        // The last permitted word takes the rest, delimiters included: "a b c d" split at spaces
        // with maxSplits 2 gives "a" and "b c d".
        if (maxSplits > 0 && words.size() + 1 == maxSplits && start < text.size()) {
            words.emplace_back(text.substr(start));
            break;
        }
        const size_t delim = text.find_first_of(delimiters, start);
        // The delimiter sits at start only when the text begins with one; later rounds start on a
        // non-delimiter.
        if (delim != start)
            words.emplace_back(text.substr(start, delim == std::string_view::npos ? delim : delim - start));
        if (delim == std::string_view::npos) break;
        start = text.find_first_not_of(delimiters, delim);
        if (start == std::string_view::npos) break;
    }
    return words;
}

double SettingTextToDouble(std::string_view text) {
    const double value = CrtAtof(text);
    return std::isfinite(value) ? value : 0.0;
}

HalixVector3 ParseVector3(std::string_view text) {
    const std::vector<EffectTypeName> words = SplitText(text, "\t\n ", 0);
    if (words.size() != 3) return HalixVector3(0.0f, 0.0f, 0.0f);
    float v[3];
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(SettingTextToDouble(words[i].GetString()));
        // A finite double can still be too large for a float, 1e39 for instance, so the narrowed
        // value is tested again.
        v[i] = std::isfinite(f) ? f : 0.0f;
    }
    return HalixVector3(v[0], v[1], v[2]);
}
