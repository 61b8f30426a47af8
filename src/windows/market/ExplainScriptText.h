#pragma once
// The free text of an item or skill, kept as a plain text file (code page 949, CR LF lines) under
// "\bitmaps\interface4\itemscript\" or "\bitmaps\interface4\skillscript\" of the packed data. With the
// translation mode on, a loose file of the translation folder takes its place. The explain windows read
// it whole into one fixed buffer.
#include <cstddef>
#include <string>

enum class ExplainScriptFolder { kItem, kSkill };

// The buffer holds 2048 bytes; a file longer than this many bytes gives an empty text.
constexpr size_t kExplainScriptMaxBytes = 2047;

// "itemscript" or "skillscript".
const char* ExplainScriptFolderName(ExplainScriptFolder folder);
// The program folder + "\bitmaps\interface4\<folder>\" + the file name of the script record.
std::string ExplainScriptPath(ExplainScriptFolder folder, const std::string& fileName);
// The text up to its first zero byte; false (text emptied) when the file is in neither place.
bool LoadExplainScriptText(const std::string& path, ExplainScriptFolder folder, std::string& text);
