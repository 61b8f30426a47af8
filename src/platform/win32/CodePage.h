#pragma once
// Text conversion at the edges: game text stays in its code page (949, or 932 / 950 for other
// locales); screens, terminals and SDL speak UTF-8.
#include <string>
#include <string_view>

#include "platform/win32/WinDefs.h"

namespace win32 {

constexpr UINT CP_KOREAN = 949;

// Bytes that do not convert become '?'; an unknown code page passes the bytes through.
std::string CodePageToUtf8(std::string_view text, UINT codePage = CP_KOREAN);
std::string Utf8ToCodePage(std::string_view text, UINT codePage = CP_KOREAN);

}  // namespace win32
