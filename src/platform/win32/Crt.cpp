#include "platform/win32/Crt.h"

#include <climits>

namespace win32 {
namespace {
thread_local uint32_t t_RandSeed = 1;
}  // namespace

int CrtAtoi(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int CrtStricmp(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(CrtToLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(CrtToLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void CrtSrand(uint32_t seed) {
    t_RandSeed = seed;
}

int CrtRand() {
    t_RandSeed = t_RandSeed * 214013u + 2531011u;
    return static_cast<int>((t_RandSeed >> 16) & 0x7FFF);
}

}  // namespace win32

namespace win32 {

bool CrtLocalTime(int64_t seconds, std::tm* out) {
    // 3000-12-31 23:59:59 UTC, the last time the Windows runtime converts.
    constexpr int64_t kLastTime = 32535215999LL;
    if (!out || seconds < 0 || seconds > kLastTime) return false;
    std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, out) != nullptr;
}

}  // namespace win32
