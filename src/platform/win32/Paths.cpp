/*
 * Turns Windows-style paths into host paths and opens, tests, creates or deletes files through
 * them. A path first goes through HostPathSyntax for slashes and drives, then through Resolve,
 * which matches missing components without regard to case using cached folder listings. If the
 * result lies in the game folder, reads prefer the user's copy and writes are sent to it. The
 * listing cache and the game folder each have their own mutex, and the two are never held
 * together.
 */
#include "platform/win32/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/Crt.h"

namespace win32 {
namespace {

bool IsDriveSpec(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
}

// One folder's listing: lower-cased name to the name on disk, and the folder's change time when read.
// A folder changed within the last two seconds may change again without its change time moving (the
// file system stamps times at a coarse tick), so a miss in such a listing reads the folder again.
struct Listing {
    struct timespec mtime {};
    bool settled = false;
    std::unordered_map<std::string, std::string> names;
};

// Guards g_Index and the listings in it; a reference to a Listing may be used only while this is
// held.
std::mutex g_IndexLock;
std::unordered_map<std::string, Listing> g_Index;  // key: folder's host path as resolved

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void ReadListing(const std::string& dir, const struct timespec& mtime, Listing& listing) {
    listing.names.clear();
    listing.mtime = mtime;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Compares whole seconds, so a folder changed at second 100 counts as settled from second 103.
    // A change time in the future gives a negative difference and stays unsettled.
    listing.settled = now.tv_sec - mtime.tv_sec > 2;
    if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string real = e->d_name;
            std::string lower;
            lower.reserve(real.size());
            for (char c : real) lower.push_back(CrtToLower(c));
            // Keep the first name seen for a key, so a lookup is stable.
            listing.names.emplace(std::move(lower), std::move(real));
        }
        closedir(d);
    }
}

// Finds `name` in `dir` ignoring ASCII case; the index is re-read when the folder changed.
bool LookupInsensitive(const std::string& dir, const std::string& name, std::string& found) {
    struct stat st {};
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string key;
    key.reserve(name.size());
    for (char c : name) key.push_back(CrtToLower(c));

    std::lock_guard lock(g_IndexLock);
    Listing& listing = g_Index[dir];
    // A new entry has no names and is therefore read on first use. A folder that could not be
    // opened also stays empty and is tried again at the next lookup.
    if (!SameTime(listing.mtime, st.st_mtim) || listing.names.empty()) ReadListing(dir, st.st_mtim, listing);
    auto it = listing.names.find(key);
    if (it == listing.names.end() && !listing.settled) {
        ReadListing(dir, st.st_mtim, listing);
        it = listing.names.find(key);
    }
    if (it == listing.names.end()) return false;
    found = it->second;
    return true;
}

bool Exists(const std::string& p) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as existing and keeps its
    // name as written.
    return lstat(p.c_str(), &st) == 0;
}

// Creates each folder before the last slash, outermost first: "/a/b/c.txt" makes "/a" and then
// "/a/b". The part after the last slash is never created, so a caller that wants the whole path as
// folders must end it with a slash.
bool MakeParents(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string dir = hostPath.substr(0, slash);
    // Starts at 1 so that the leading slash of an absolute path does not yield an empty folder
    // name.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool IsWriteMode(const char* mode) {
    // Any '+' counts as writing, so "r+" is also sent to the writable location.
    for (const char* m = mode; *m; ++m)
        if (*m == 'w' || *m == 'a' || *m == '+') return true;
    return false;
}

}  // namespace

std::string StateFolder() {
    std::string root;
    if (const char* env = getenv("ZERAV_DRIVE_ROOT"); env && *env) {
        root = env;
    } else if (const char* xdg = getenv("XDG_STATE_HOME"); xdg && *xdg) {
        root = std::string(xdg) + "/zerav";
    } else if (const char* home = getenv("HOME"); home && *home) {
        root = std::string(home) + "/.local/state/zerav";
    } else {
        root = "/tmp/zerav";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string DriveRoot(char drive) {
    return StateFolder() + "/" + CrtToLower(drive);
}

std::string HostPathSyntax(std::string_view path) {
    std::string out;
    if (IsDriveSpec(path)) {
        out = DriveRoot(path[0]);
        path.remove_prefix(2);
        // "c:data" has no separator after the colon; without this the drive letter and the name
        // would run together as "cdata". It is taken from the drive's root, as there is no current
        // folder per drive.
        if (!path.empty() && path[0] != '\\' && path[0] != '/') out.push_back('/');
    } else if (!path.empty() && path[0] == '\\' && !(path.size() > 1 && path[1] == '\\')) {
        // A leading backslash is the root of the current drive.
        out = DriveRoot('c');
    }
    out.reserve(out.size() + path.size());
    for (char c : path) {
        char s = c == '\\' ? '/' : c;
        // Looks at the output so far, so the rule also covers the join between a drive root and
        // the rest. A path starting with two backslashes belongs to no drive and ends up with a
        // single leading slash.
        if (s == '/' && !out.empty() && out.back() == '/') continue;  // "a\\b" and "a//b" are one separator
        out.push_back(s);
    }
    return out;
}

namespace {

std::string Resolve(const std::string& syntax) {
    // The exact name wins: when the whole path exists as written, no folder is listed.
    if (syntax.empty() || Exists(syntax)) return syntax;

    // Walk component by component, matching each missing one case-insensitively.
    std::string resolved;
    size_t pos = 0;
    if (syntax[0] == '/') {
        resolved = "";
        pos = 1;
    }
    bool matching = true;
    while (pos <= syntax.size()) {
        size_t next = syntax.find('/', pos);
        if (next == std::string::npos) next = syntax.size();
        std::string comp = syntax.substr(pos, next - pos);
        std::string base = resolved;
        // For an absolute path the slash is added even while resolved is still empty, which gives
        // "/data" for the first component. A relative path starts with the bare component.
        std::string candidate = (syntax[0] == '/' || !resolved.empty()) ? resolved + "/" + comp : comp;
        // These are carried over without a lookup. An empty component comes from a trailing slash,
        // which is thereby kept.
        if (comp.empty() || comp == "." || comp == "..") {
            resolved = candidate;
        } else if (matching && !Exists(candidate)) {
            std::string dir = base.empty() ? (syntax[0] == '/' ? "/" : "") : base;
            std::string real;
            if (LookupInsensitive(dir, comp, real)) {
                // Takes the spelling found on disk, so the following components are looked up in
                // the real folder. With "Data" on disk, "/g/DATA/x.bin" goes on from "/g/Data".
                resolved = (syntax[0] == '/' || !base.empty()) ? base + "/" + real : real;
            } else {
                // Nothing can exist below a missing component, so the remaining ones are appended
                // as written without further lookups.
                matching = false;
                resolved = candidate;
            }
        } else {
            resolved = candidate;
        }
        pos = next + 1;
    }
    return resolved;
}

std::mutex g_GameFolderLock;
std::string g_GameFolder;  // absolute, without a trailing slash; empty when none is set

// "." and ".." taken out of an absolute path without asking the disk.
std::string Lexical(const std::string& absolute) {
    std::vector<std::string> parts;
    size_t pos = 1;
    while (pos <= absolute.size()) {
        size_t next = absolute.find('/', pos);
        if (next == std::string::npos) next = absolute.size();
        std::string comp = absolute.substr(pos, next - pos);
        if (comp == "..") {
            // A ".." at the root has nothing to remove and stays there: "/a/../../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!comp.empty() && comp != ".") {
            parts.push_back(std::move(comp));
        }
        pos = next + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string Absolute(const std::string& host) {
    if (!host.empty() && host[0] == '/') return Lexical(host);
    char cwd[PATH_MAX];
    // Without a readable current folder the path is taken from the root, so the result is absolute
    // in either case.
    if (!getcwd(cwd, sizeof(cwd))) return Lexical("/" + host);
    return Lexical(std::string(cwd) + "/" + host);
}

// The part of host inside the game's folder, or false when it lies outside (or is the folder itself).
bool InGameFolder(const std::string& host, std::string& relative) {
    std::string folder;
    {
        std::lock_guard lock(g_GameFolderLock);
        folder = g_GameFolder;
    }
    if (folder.empty()) return false;
    const std::string absolute = Absolute(host);
    // The character after the prefix must be a slash, or "/g/zerav2/x" would pass as part of
    // "/g/zerav". The comparison is case-sensitive, so callers resolve the path against the disk
    // first.
    if (absolute.size() <= folder.size() + 1 || absolute.compare(0, folder.size(), folder) != 0 ||
        absolute[folder.size()] != '/')
        return false;
    relative = absolute.substr(folder.size() + 1);
    return true;
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Which of the user's folders keeps a file the client writes into the game's folder.
std::string UserFolderFor(const std::string& relative) {
    const std::string key = NormalizePathKey(relative);
    const bool topLevel = key.find('/') == std::string::npos;
    // Only files directly in the game folder count as settings. "Option.cfg" goes to the
    // configuration folder, while "sub\Option.cfg" goes to the data folder like other files.
    if (topLevel && (key == "option.cfg" || key == "config.cfg" || EndsWith(key, ".set")))
        return ConfigFolder();
    if (EndsWith(key, ".dmp") || EndsWith(key, ".log")) return StateFolder();
    return UserDataFolder();
}

std::string UserCopy(const std::string& relative) {
    // Resolved a second time because the user's copy may be spelled in another case than the
    // game's file; an existing copy is then reused instead of gaining a twin.
    return Resolve(UserFolderFor(relative) + "/" + relative);
}

std::string XdgFolder(const char* variable, const char* fallback) {
    std::string root;
    // A relative value is ignored and the choice falls through to HOME.
    if (const char* xdg = getenv(variable); xdg && xdg[0] == '/') {
        root = xdg;
        while (!root.empty() && root.back() == '/') root.pop_back();
        root += "/zerav";
    } else if (const char* home = getenv("HOME"); home && *home) {
        root = std::string(home) + fallback;
    } else {
        root = "/tmp/zerav";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

}  // namespace

std::string ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config/zerav");
}

std::string UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share/zerav");
}

void SetGameFolder(std::string_view hostFolder) {
    std::string folder;
    if (!hostFolder.empty()) {
        char real[PATH_MAX];
        const std::string given(hostFolder);
        // realpath needs the folder to exist; otherwise the path is only made absolute and freed
        // of "." and "..".
        folder = realpath(given.c_str(), real) ? std::string(real) : Absolute(given);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    std::lock_guard lock(g_GameFolderLock);
    g_GameFolder = folder;
}

std::string GameFolder() {
    std::lock_guard lock(g_GameFolderLock);
    return g_GameFolder;
}

std::string HostPath(std::string_view path) {
    std::string resolved = Resolve(HostPathSyntax(path));
    std::string relative;
    if (!InGameFolder(resolved, relative)) return resolved;
    std::string copy = UserCopy(relative);
    // The user's copy hides the game's file as soon as it exists. Until then reads go to the
    // game's folder.
    return Exists(copy) ? copy : resolved;
}

std::string WritableHostPath(std::string_view path) {
    std::string resolved = Resolve(HostPathSyntax(path));
    std::string relative;
    // Gives the user's path whether or not a file is there yet, so its parent folders may still be
    // missing.
    return InGameFolder(resolved, relative) ? UserCopy(relative) : resolved;
}

FILE* OpenFile(std::string_view path, const char* mode) {
    const bool write = IsWriteMode(mode);
    std::string host = write ? WritableHostPath(path) : HostPath(path);
    // The result is not checked: if a folder could not be made, fopen fails and the caller gets
    // null.
    if (write) MakeParents(host);
    return fopen(host.c_str(), mode);
}

int OpenFd(std::string_view path, int flags, int mode) {
    const bool write = (flags & (O_CREAT | O_WRONLY | O_RDWR | O_TRUNC | O_APPEND)) != 0;
    std::string host = write ? WritableHostPath(path) : HostPath(path);
    // Parents are made only when the call may create the file; without O_CREAT a missing folder
    // should simply make open fail.
    if (flags & O_CREAT) MakeParents(host);
    return open(host.c_str(), flags | O_CLOEXEC, mode);
}

int OpenRegularFd(std::string_view path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    int fd = open(HostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Checks the open descriptor and not the path, so the answer holds for the very file that will
    // be read, even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    // Non-blocking mode was needed only for the open; the caller gets an ordinary blocking
    // descriptor.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FILE* OpenRegularFile(std::string_view path) {
    int fd = OpenRegularFd(path);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it. On failure it is still ours
    // and is closed below, keeping fdopen's errno.
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return f;
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return stat(HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(std::string_view path) {
    std::string host = WritableHostPath(path);
    // The added slash makes MakeParents create the last component too.
    if (!MakeParents(host + "/")) return false;
    struct stat st {};
    // MakeParents accepts any existing name, even a plain file, so the result is checked to be a
    // folder.
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view path) {
    // For a path in the game folder only the user's copy is removed. The game's own file stays and
    // is what later reads find; with no copy there the call returns false.
    return unlink(WritableHostPath(path).c_str()) == 0;
}

long long FileSize(std::string_view path) {
    struct stat st {};
    if (stat(HostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::string NormalizePathKey(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        char s = c == '\\' ? '/' : CrtToLower(c);
        // Runs of either slash become one, so "Data\\Text.BIN" and "data/text.bin" share a key.
        if (s == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(s);
    }
    return out;
}

void FlushPathIndex() {
    std::lock_guard lock(g_IndexLock);
    g_Index.clear();
}

}  // namespace win32
