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

// The system's ANSI code page, which code page 0 (CP_ACP) stands for: the game's Korean one.
constexpr UINT CP_ACP = 0;
UINT GetACP();

// Windows' MultiByteToWideChar into UTF-32 wchar_t units: bytes < 0 reads up to and including the
// terminator. A byte that is no character of the code page becomes '?'. Returns the units written (or
// needed, when capacity is 0); 0 when they do not fit.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int bytes, wchar_t* out, int capacity);

}  // namespace win32
