// Setting texts of the effect engine's affectors: the word splitter with delimiters from the input, the
// vector and number readers, and every setting of every affector kind written with the text and read
// back. Input: delimiters @@@@ text.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/CircleAffector.h"
#include "effect/ColourFaderAffector.h"
#include "effect/EffectSettingText.h"
#include "effect/LinearForceAffector.h"
#include "effect/RandForceAffector.h"

namespace {

std::vector<std::string> Seeds() {
    return {",@@@@a,,b", "\t\n @@@@ 1 2\t3\n", " @@@@1.5e1 -2.25 .5", " @@@@0x10 inf 1e999", ",@@@@",
            "@@@@add"};
}

void CheckWords(const std::vector<EffectTypeName>& words, std::string_view text,
                std::string_view delimiters) {
    for (const EffectTypeName& w : words) {
        if (!delimiters.empty() && w.GetString().find_first_of(delimiters) != std::string::npos)
            __builtin_trap();
        if (w.IsEmpty() && !text.empty()) __builtin_trap();
        if (w.GetString().size() > text.size()) __builtin_trap();
    }
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_setting_text, Seeds) {
    std::string_view delimiters, text;
    fuzzsupport::Split(data, size, delimiters, text);
    if (delimiters.empty()) delimiters = " ";
    CheckWords(SplitText(text, delimiters, 0), text, delimiters);
    const std::vector<EffectTypeName> limited = SplitText(text, delimiters, 2);
    if (limited.size() > 2) __builtin_trap();

    const HalixVector3 v = ParseVector3(text);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
    if (!std::isfinite(SettingTextToDouble(text))) __builtin_trap();

    std::vector<std::unique_ptr<ParticleAffector>> affectors;
    affectors.emplace_back(new LinearForceAffector);
    affectors.emplace_back(new RandForceAffector);
    affectors.emplace_back(new ColourFaderAffector);
    affectors.emplace_back(new CircleAffector);
    const EffectTypeName value{std::string(text)};
    for (const auto& a : affectors) {
        for (const char* name : {"force_vector", "force_application", "wind_vector", "wind_application",
                                 "red", "green", "blue", "alpha", ""}) {
            a->SetSetting(EffectTypeName(name), value);
            a->GetSetting(EffectTypeName(name));
        }
        const HalixVector3 f = a->GetForce();
        if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) __builtin_trap();
    }
    return 0;
}
