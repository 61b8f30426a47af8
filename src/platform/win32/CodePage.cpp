#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <string>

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
        case 1252:
            return "CP1252";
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
            // EILSEQ or a cut multibyte sequence (EINVAL): one '?' for the character.
            out.push_back('?');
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

std::string CodePageToUtf8(std::string_view text, UINT codePage) {
    return Convert(text, IconvName(codePage), "UTF-8");
}

std::string Utf8ToCodePage(std::string_view text, UINT codePage) {
    return Convert(text, "UTF-8", IconvName(codePage));
}

}  // namespace win32
