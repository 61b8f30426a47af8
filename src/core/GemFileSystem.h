#pragma once
// The one place where the engine opens files for reading. With packs on, a path whose lower-cased
// text contains a pack key from gem.cfg is served from that pack; any other path from a loose file.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/GemPackIndex.h"

struct GemFileSystemConfig {
    bool usePacks = false;
    bool mapPacks = false;
    std::string baseFolder;  // ends with a backslash
    bool createMapping = false;
};

// One line of gem.cfg.
struct GemPack {
    std::string key;     // lower case
    std::string file;    // lower case
    std::string folder;  // lower case
    std::unique_ptr<GemPackIndex> index;
    uint32_t lastUse = 0;
    int useCount = 0;
    // Mapping mode: the error of a pack that could not be opened while gem.cfg was read. Its files
    // fail from then on; it is not opened again on demand.
    int configError = 0;

    const GemPackIndex* Index() const { return index.get(); }
};

struct GemConfigEntry {
    std::string key, file, folder;
};

struct GemFile {
    FILE* stream = nullptr;
    bool inPack = false;
    std::string nameInPack;
    GemEntryView view;
    GemPack* pack = nullptr;
};

class GemFileSystem {
public:
    explicit GemFileSystem(const GemFileSystemConfig& config);
    ~GemFileSystem();
    GemFileSystem(const GemFileSystem&) = delete;
    GemFileSystem& operator=(const GemFileSystem&) = delete;

    // The process-wide instance; a loose-file one (packs off) when none was created.
    static GemFileSystem& Get();
    static GemFileSystem* Instance() { return s_Instance.load(); }

    // The last error of this thread's most recent call (kGem* codes or errno values).
    static int GetLastError();
    static void SetLastError(int error);

    // Parses one line of gem.cfg; false for a line that is ignored.
    static bool ParseConfigLine(std::string_view line, GemConfigEntry& out);

    int LoadConfig();
    int ConfigResult() const { return m_ConfigResult; }
    int OpenPackLimit() const { return m_OpenLimit; }
    bool UsesPacks() const { return m_UsePacks; }

    GemFile* Open(std::string_view path);
    // True only when all n bytes were delivered; `delivered` gets the count that was.
    bool Read(GemFile* file, void* buffer, size_t n, size_t* delivered = nullptr);
    bool ReadInt(GemFile* file, int32_t* value);
    bool ReadCString(GemFile* file, char* buffer, int capacity, int* required);
    bool ReadString(GemFile* file, std::string& out);
    bool Seek(GemFile* file, long long offset, int origin);
    long long GetSize(GemFile* file);
    long long Tell(GemFile* file);
    bool Close(GemFile* file);
    // Lower-cases path in place; 0 when the file is missing or empty.
    uint32_t GetFileSize(std::string& path);

    // The pack of a whole key (any case), with one use taken; CloseFolder gives it back. An open pack
    // is returned even when it failed to open: its Index() is then null or not open.
    GemPack* OpenFolder(std::string_view key);
    void CloseFolder(GemPack* pack);

    // For tests and diagnostics.
    size_t OpenPackCount() const;
    size_t RegisteredPackCount() const;
    bool IsPackOpen(std::string_view key) const;

private:
    GemFileSystem(const GemFileSystemConfig& config, bool publish);

    using PackMap = std::map<std::string, std::unique_ptr<GemPack>>;

    bool FindPack(const std::string& lowerPath, GemFile& file);
    bool OpenPack(std::unique_ptr<GemPack> pack, GemPack*& opened);
    // Moves a registered pack to the open ones with one use taken; null, with no use, if it failed.
    GemPack* OpenRegistered(PackMap::iterator it);
    void ClosePack(GemPack& pack);
    void Stamp(GemPack& pack) { pack.lastUse = m_UseCounter++; }
    std::string DataPathOf(const GemPack& pack) const;

    static std::atomic<GemFileSystem*> s_Instance;

    mutable std::mutex m_RegistryLock;
    std::mutex m_IoLock;
    PackMap m_Registered;
    PackMap m_Open;
    std::string m_BaseFolder;      // lower case
    std::string m_HostBaseFolder;  // as given, for opening files
    int m_ConfigResult = 0;
    bool m_UsePacks = false;
    bool m_MapPacks = false;
    bool m_CreateMapping = false;
    size_t m_OpenLimit = 25;
    uint32_t m_UseCounter = 0;
};
