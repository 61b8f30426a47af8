#pragma once
// Shared bits of the fuzz targets: a per-process scratch folder in memory and quiet logging.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/ClientLog.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"

namespace fuzzsupport {

// Created once; files in it are rewritten for every input. Removed when the process exits normally (a
// fork-mode run starts a process per job, and /dev/shm is memory).
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string d = base + "/zerav-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        SetClientLogToStderr(false);
        // A copy that outlives the static strings, which are destroyed before this handler runs.
        static const char* removed = nullptr;
        removed = strdup(d.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return d;
    }();
    return dir;
}

// Inputs that make the client end itself (a damaged pack index ends it after a box) must not end the
// fuzzer: the box is answered headless and the ending is only recorded. Call at the start of every input.
inline void KeepRunningThroughFatalEnds() {
    static const bool installed = [] {
        win32::SetHeadless(true);
        win32::SetExitProcessHook([](UINT) {});
        return true;
    }();
    (void)installed;
    win32::ClearMessageBoxHistory();
}

inline std::string WriteFile(const std::string& name, const void* data, size_t size) {
    std::string path = ScratchDir() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

inline void RemoveFile(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(ScratchDir() + "/" + name, ec);
}

// Splits the input at the first occurrence of a separator, so one input can carry two files.
inline void Split(const uint8_t* data, size_t size, std::string_view& first, std::string_view& second) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t at = all.find("@@@@");
    if (at == std::string_view::npos) {
        first = all;
        second = {};
    } else {
        first = all.substr(0, at);
        second = all.substr(at + 4);
    }
}

}  // namespace fuzzsupport
