/*
 * Lists disk folders in a fixed order and collects the sound files below a base folder as
 * lower-case relative names. ScanFolder starts ScanFolderAt at depth 0, which calls
 * ListSoundFolder for each level and itself for each sub folder. All levels append to the same
 * output vector, which is not cleared first.
 */
#include "sound/SoundNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/win32/Paths.h"

void LowerAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string LowerAsciiCopy(std::string_view text) {
    std::string copy(text);
    LowerAscii(copy);
    return copy;
}

std::vector<SoundFolderEntry> ListSoundFolder(const std::string& folder) {
    std::vector<SoundFolderEntry> entries;
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads report a missing or unreadable folder through error instead of
    // throwing.
    fs::directory_iterator it(win32::HostPath(folder), error);
    if (error) return entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::error_code kindError;
        bool isFolder = it->is_directory(kindError);
        // Only folders and regular files: a socket or device named *.wav is not a sound.
        if (!isFolder && !it->is_regular_file(kindError)) continue;
        entries.push_back({it->path().filename().string(), isFolder});
    }
    std::sort(entries.begin(), entries.end(),
              [](const SoundFolderEntry& a, const SoundFolderEntry& b) { return a.name < b.name; });
    return entries;
}

namespace {
void ScanFolderAt(const std::string& base, const std::string& subPath, const char* extension,
                  std::vector<std::string>& out, int depth) {
    // Symbolic links can make a folder its own child; real sound trees are a few levels deep.
    if (depth > 32) return;
    std::string_view wanted(extension);
    for (const SoundFolderEntry& entry : ListSoundFolder(base + subPath)) {
        if (entry.name == "." || entry.name == "..") continue;
        if (entry.isFolder) {
            // Recursion passes on the name in its disk spelling, because a lower-cased path could
            // miss the folder on a case-sensitive file system.
            ScanFolderAt(base, subPath + entry.name + "\\", extension, out, depth + 1);
            continue;
        }
        std::string relative = LowerAsciiCopy(subPath + entry.name);
        // Compares the last three characters of the lowered name, so extension has to be lower
        // case: "Mob\Roar.WAV" becomes "mob\roar.wav" and matches "wav".
        if (relative.size() >= 4 && std::string_view(relative).substr(relative.size() - 3) == wanted)
            out.push_back(std::move(relative));
    }
}
}  // namespace

void ScanFolder(const std::string& base, const std::string& subPath, const char* extension,
                std::vector<std::string>& out) {
    ScanFolderAt(base, subPath, extension, out, 0);
}
