#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace win32 {
namespace {

const char* IconvName(UINT codePage) {
    switch (codePage) {
        case 949:
            return "CP949";
        case 932:
            return "CP932";
        case 950:
            return "CP950";
        case 936:
            return "CP936";
        case 874:
            return "CP874";
        case 1250:
            return "CP1250";
        case 1251:
            return "CP1251";
        case 1252:
            return "CP1252";
        case 1253:
            return "CP1253";
        case 1254:
            return "CP1254";
        case 1255:
            return "CP1255";
        case 1256:
            return "CP1256";
        case 1257:
            return "CP1257";
        case 65001:
            return "UTF-8";
        default:
            return nullptr;
    }
}

// Converts as much as it can; an input byte sequence that does not convert becomes one '?'.
std::string Convert(std::string_view text, const char* from, const char* to) {
    if (!from || !to) return std::string(text);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof(buffer) - outLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or a cut multibyte sequence (EINVAL): one '?' for the character. Some converters
            // (CP949's unmapped pairs) have already stepped over it, up to the end of the input.
            out.push_back('?');
            if (inLeft == 0) break;
            ++in;
            --inLeft;
            if (fromUtf8) {
                while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                    ++in;
                    --inLeft;
                }
            }
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

UINT GetACP() {
    return CP_KOREAN;
}

namespace {

// A converter to wide characters, opened once per code page and thread: opening one cost more than the
// conversion of a name. `asciiSame` when the code page reads every byte below 0x80 as that character.
struct WideConverter {
    UINT codePage = 0;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    bool asciiSame = false;
};

struct WideConverters {
    std::vector<WideConverter> open;
    ~WideConverters() {
        for (WideConverter& c : open) iconv_close(c.cd);
    }
};

const WideConverter* FindWideConverter(UINT codePage) {
    thread_local WideConverters converters;
    for (const WideConverter& c : converters.open)
        if (c.codePage == codePage) return &c;
    const char* from = IconvName(codePage);
    if (!from) from = "CP1252";
    WideConverter c;
    c.codePage = codePage;
    c.cd = iconv_open("WCHAR_T", from);
    if (c.cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    char ascii[127];
    wchar_t wide[127] = {};
    for (int i = 0; i < 127; ++i) ascii[i] = static_cast<char>(i + 1);
    char* in = ascii;
    size_t inLeft = sizeof ascii;
    char* out = reinterpret_cast<char*>(wide);
    size_t outLeft = sizeof wide;
    c.asciiSame = iconv(c.cd, &in, &inLeft, &out, &outLeft) == 0 && inLeft == 0;
    for (int i = 0; c.asciiSame && i < 127; ++i) c.asciiSame = wide[i] == static_cast<wchar_t>(i + 1);
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    converters.open.push_back(c);
    return &converters.open.back();
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, const char* text, int bytes, wchar_t* out,
                        int capacity) {
    if (!text || capacity < 0 || (capacity > 0 && !out)) return 0;
    size_t length = bytes < 0 ? std::char_traits<char>::length(text) + 1 : static_cast<size_t>(bytes);
    if (codePage == CP_ACP) codePage = GetACP();
    const WideConverter* converter = FindWideConverter(codePage);
    if (!converter) return 0;
    if (converter->asciiSame &&
        std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        if (capacity == 0) return static_cast<int>(length);
        if (length > static_cast<size_t>(capacity)) return 0;
        std::transform(text, text + length, out, [](char c) { return static_cast<wchar_t>(c); });
        return static_cast<int>(length);
    }
    iconv_t cd = converter->cd;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Never more units than bytes: a buffer that holds the bytes takes the units directly.
    std::wstring spare;
    wchar_t* target = out;
    if (capacity == 0 || length > static_cast<size_t>(capacity)) {
        spare.assign(length, L'\0');
        target = spare.data();
    }
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char* outPtr = reinterpret_cast<char*>(target);
    size_t outLeft = length * sizeof(wchar_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || outLeft < sizeof(wchar_t)) break;
        // A byte that starts no character of the code page reads as one '?', as Windows does.
        const wchar_t question = L'?';
        std::memcpy(outPtr, &question, sizeof(question));
        outPtr += sizeof(wchar_t);
        outLeft -= sizeof(wchar_t);
        if (inLeft == 0) break;  // the converter stepped over the bad character itself
        ++in;
        --inLeft;
    }
    const int units = static_cast<int>(length - outLeft / sizeof(wchar_t));
    if (capacity == 0) return units;
    if (units > capacity) return 0;
    if (target != out) std::copy_n(target, units, out);
    return units;
}

std::string CodePageToUtf8(std::string_view text, UINT codePage) {
    return Convert(text, IconvName(codePage), "UTF-8");
}

std::string Utf8ToCodePage(std::string_view text, UINT codePage) {
    return Convert(text, "UTF-8", IconvName(codePage));
}

}  // namespace win32
