/*
 * Creates and removes test folders and keeps a process-wide list of those still alive. The
 * constructor adds its folder to the list and the destructor takes it out, both under one lock; an
 * exit handler deletes whatever is left.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// Folders of objects made once and never destroyed (a fuzz target's client) are removed at exit; only
// by the process that made them, so a forked child that exits leaves its parent's folders alone.
struct LiveDir {
    pid_t owner;
    std::string path;
};
std::mutex& LiveDirLock() {
    // Allocated and never freed, so the lock and the list below stay usable in exit handlers and
    // in destructors of static objects, whatever order those run in.
    static auto* lock = new std::mutex;
    return *lock;
}
std::vector<LiveDir>& LiveDirs() {
    static auto* dirs = new std::vector<LiveDir>;
    return *dirs;
}
void RemoveLiveDirs() {
    std::lock_guard<std::mutex> hold(LiveDirLock());
    for (const LiveDir& d : LiveDirs()) {
        // With an error code remove_all reports failures instead of throwing; an exception that
        // leaves an exit handler ends the program through std::terminate.
        std::error_code ec;
        if (d.owner == getpid()) std::filesystem::remove_all(d.path, ec);
    }
    LiveDirs().clear();
}

}  // namespace

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "zerav-test-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so `templ` holds the real name
    // afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = templ;
    // A local static is initialised once, so the handler is registered once however many folders
    // are made.
    static const bool registered = std::atexit(RemoveLiveDirs) == 0;
    (void)registered;
    std::lock_guard<std::mutex> hold(LiveDirLock());
    LiveDirs().push_back({getpid(), m_Path});
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
    std::lock_guard<std::mutex> hold(LiveDirLock());
    auto& dirs = LiveDirs();
    dirs.erase(std::remove_if(dirs.begin(), dirs.end(), [&](const LiveDir& d) { return d.path == m_Path; }),
               dirs.end());
}

std::string TempDir::Join(std::string_view relative) const {
    return m_Path + "/" + std::string(relative);
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
    std::string full = Join(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string ReadWholeFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testsupport
