#pragma once
// Small helpers shared by the sound classes: ASCII lower-casing (names are code page 949 bytes;
// only A-Z change) and the folder scans of the sound and music folders.
#include <string>
#include <string_view>
#include <vector>

void LowerAscii(std::string& text);
std::string LowerAsciiCopy(std::string_view text);

// One entry of a disk folder listing: the name as the file system has it and whether it is a folder.
struct SoundFolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a Windows-style folder path (through the platform path layer), in name order so
// that duplicates resolve the same way on every run; empty when the folder does not exist.
std::vector<SoundFolderEntry> ListSoundFolder(const std::string& folder);

// Every file under base + subPath whose lower-case relative name (sub folders joined by backslashes)
// ends in the three-letter extension; sub folders are walked first.
void ScanFolder(const std::string& base, const std::string& subPath, const char* extension,
                std::vector<std::string>& out);
