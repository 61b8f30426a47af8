#pragma once
// The few C runtime behaviours of Windows that game code relies on, the same on every platform.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace win32 {

// atoi: leading blanks, an optional sign, decimal digits; anything else ends the number, no digits
// give 0, and values beyond the int range clamp instead of being undefined.
int CrtAtoi(std::string_view text);

// ASCII letters to lower case; every other byte (code page 949 lead bytes too) as it is.
inline char CrtToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline std::string CrtToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = CrtToLower(c);
    return out;
}

// stricmp: compares with ASCII letters folded to lower case; <0, 0 or >0 as strcmp.
int CrtStricmp(std::string_view a, std::string_view b);
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CrtStricmp(a, b) == 0;
}

// rand / srand of the Windows runtime: 0..32767, one seed per thread, seed 1 at start.
constexpr int CRT_RAND_MAX = 32767;
void CrtSrand(uint32_t seed);
int CrtRand();

// localtime of the Windows runtime: false for a negative time or one past the year 3000 (the
// runtime's limits), else the local calendar time in out.
bool CrtLocalTime(int64_t seconds, std::tm* out);

}  // namespace win32
