#pragma once
// The Windows file search over a Windows-style pattern ("folder\bin\*.gbf"): the folder is found
// through the path layer, the name part matches with '*' and '?' ignoring ASCII case.
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Regular files of the pattern's folder whose names match, in byte order of their names. False when
// the folder cannot be read (no names then).
bool FindFiles(std::string_view pattern, std::vector<std::string>& names);

// '*' any run, '?' any one byte, everything else equal ignoring ASCII case.
bool MatchFileName(std::string_view pattern, std::string_view name);

}  // namespace win32
