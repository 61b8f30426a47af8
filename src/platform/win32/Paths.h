#pragma once
// Windows paths on a Linux file system. Game code keeps the paths the data and the game use
// ("\data\Text.bin", "c:\halixclient.log", module folder + "\data\...") and opens files only
// through these calls: backslashes become slashes, a drive root maps to a folder of the user's,
// and a component that is missing under its exact name is looked up case-insensitively.
#include <cstdio>
#include <string>
#include <string_view>

namespace win32 {

// The host path for a Windows-style path, resolved case-insensitively against what exists.
// Components that do not exist in any case are kept as written (after the last match).
std::string HostPath(std::string_view path);

// Only the syntactic part: slashes, drive roots. No lookup on disk.
std::string HostPathSyntax(std::string_view path);

// The folder that drive roots ("c:\", "d:\", or a leading backslash) map to:
// $ZERAV_DRIVE_ROOT, else $XDG_STATE_HOME/zerav, else ~/.local/state/zerav; drive c is "<root>/c".
std::string DriveRoot(char drive);
// The user's own state folder the drive roots live in (same choice of root, no drive letter): files
// the client keeps per user and character, such as the window layouts.
std::string StateFolder();
// The user's configuration folder: $XDG_CONFIG_HOME/zerav, else ~/.config/zerav. Options, key bindings,
// a config.cfg of the user's and the window size live here.
std::string ConfigFolder();
// The user's data folder: $XDG_DATA_HOME/zerav, else ~/.local/share/zerav (memos, bookmarks, chat logs,
// the remembered login name: whatever else the client writes into the game's folder).
std::string UserDataFolder();

// The game's folder when it is given apart from the program (--data DIR). It is only read: a path in it
// reads the user's copy of the file when there is one, and a write into it lands in the user's folders
// (Option.cfg, config.cfg and the old layout files in ConfigFolder, crash dumps and logs in StateFolder,
// the rest in UserDataFolder, each under its path relative to the game's folder). Empty, the default:
// no such folder, the program's folder is written in place.
void SetGameFolder(std::string_view hostFolder);
std::string GameFolder();
// The host path a write to path lands on (HostPath for a path outside the game's folder).
std::string WritableHostPath(std::string_view path);

// fopen through the layer. Writing modes create missing parent folders and update the index.
FILE* OpenFile(std::string_view path, const char* mode);
// open(2) through the layer; flags as for open. Returns -1 and sets errno on failure.
int OpenFd(std::string_view path, int flags, int mode = 0644);
// Opens a regular file for reading only: a pipe, device or folder of that name fails at once with
// errno EINVAL instead of blocking the caller (a settings file pointing at /dev/zero or a FIFO cannot
// hang its reader).
int OpenRegularFd(std::string_view path);
FILE* OpenRegularFile(std::string_view path);  // mode "rb"

bool FileExists(std::string_view path);       // a regular file
bool DirectoryExists(std::string_view path);  // a directory
bool CreateDirectories(std::string_view path);
bool DeleteFile(std::string_view path);
// Size in bytes, or -1 when the file does not exist.
long long FileSize(std::string_view path);

// Lower case ASCII with slashes only: the key under which the index keeps a path.
std::string NormalizePathKey(std::string_view path);

// Forgets what the index knows of folder listings (after files were made behind its back).
void FlushPathIndex();

}  // namespace win32
