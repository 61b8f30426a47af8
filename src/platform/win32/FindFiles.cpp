/*
 * Splits a pattern at its last slash or backslash, opens the folder part through HostPath and
 * tests each entry against the name part, so wildcards work in the name only. Names that match and
 * prove to be regular files are sorted at the end, since readdir promises no order.
 */
#include "platform/win32/FindFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/win32/Paths.h"

namespace win32 {

namespace {
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool MatchFileName(std::string_view pattern, std::string_view name) {
    // Greedy match with one back-track point: linear in practice, never recursive.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing and takes one more byte at each later mismatch.
            // For "*ab" and "aab", "b" fails at index 1, so starN becomes 1 and matching resumes
            // there.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FindFiles(std::string_view pattern, std::vector<std::string>& names) {
    names.clear();
    const size_t cut = pattern.find_last_of("\\/");
    const std::string_view folder =
        cut == std::string_view::npos ? std::string_view(".") : pattern.substr(0, cut);
    const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    // An empty folder part comes from a slash at index 0, unlike a pattern without one, which
    // means the current folder.
    const std::string host = HostPath(folder.empty() ? std::string_view("\\") : folder);
    DIR* dir = opendir(host.empty() ? "." : host.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchFileName(mask, name)) continue;
        struct stat info {};
        // Only regular files: a folder or device of a matching name is no file to load.
        if (stat((host + "/" + std::string(name)).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace win32
