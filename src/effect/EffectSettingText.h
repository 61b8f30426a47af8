#pragma once
// Settings written and read as text: numbers and vectors to and from EffectTypeName texts.
#include <string_view>
#include <vector>

#include "effect/EffectTypeName.h"
#include "render/HalixVector3.h"

// As a stream writes a float: six significant digits, general notation (0.5, 100, -2).
EffectTypeName ToText(float value);
// The three components so written, separated by single spaces.
EffectTypeName ToText(const HalixVector3& value);
// Exactly three words (split at tab, line feed, space) give the vector of their leading numbers (0 for a
// word without one, and for a number too large for a float); any other count gives the zero vector.
HalixVector3 ParseVector3(std::string_view text);
// The maximal runs of non-delimiter bytes, in order; an empty text gives one empty word, a text of
// delimiters none. maxSplits above 0 stops after that many words, the last one taking the rest.
std::vector<EffectTypeName> SplitText(std::string_view text, std::string_view delimiters, unsigned maxSplits);
// The runtime's atof: leading blanks, a decimal number with an optional exponent, 0 when there is none.
// Hexadecimal and infinity spellings are not numbers here; an out-of-range result is 0.
double SettingTextToDouble(std::string_view text);
