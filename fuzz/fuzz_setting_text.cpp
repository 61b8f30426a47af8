// Setting texts of the effect engine: the word splitter with delimiters from the input and the vector
// and number readers. Input: delimiters @@@@ text.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/EffectSettingText.h"

namespace {

// Splits each input into delimiters and text, then runs the word splitter and the number readers
// over that text. Words must hold no delimiter, and numbers must come out finite.
std::vector<std::string> Seeds() {
    return {",@@@@a,,b", "\t\n @@@@ 1 2\t3\n", " @@@@1.5e1 -2.25 .5", " @@@@0x10 inf 1e999", ",@@@@",
            "@@@@add"};
}

void CheckWords(const std::vector<EffectTypeName>& words, std::string_view text,
                std::string_view delimiters) {
    for (const EffectTypeName& w : words) {
        if (!delimiters.empty() && w.GetString().find_first_of(delimiters) != std::string::npos)
            __builtin_trap();
        // Neighbouring delimiters must not yield an empty word: "a,,b" may give only "a" and "b".
        if (w.IsEmpty() && !text.empty()) __builtin_trap();
        if (w.GetString().size() > text.size()) __builtin_trap();
    }
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_setting_text, Seeds) {
    std::string_view delimiters, text;
    fuzzsupport::Split(data, size, delimiters, text);
    // Falls back to a space, so the splitter always has at least one delimiter.
    if (delimiters.empty()) delimiters = " ";
    CheckWords(SplitText(text, delimiters, 0), text, delimiters);
    const std::vector<EffectTypeName> limited = SplitText(text, delimiters, 2);
    if (limited.size() > 2) __builtin_trap();

    const HalixVector3 v = ParseVector3(text);
    // Text such as "inf" or "1e999", which is too large for a double, must still end as a finite
    // number.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
    if (!std::isfinite(SettingTextToDouble(text))) __builtin_trap();

    return 0;
}
