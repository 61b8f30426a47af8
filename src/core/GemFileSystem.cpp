#include "core/GemFileSystem.h"

#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Paths.h"

std::atomic<GemFileSystem*> GemFileSystem::s_Instance{nullptr};

namespace {

thread_local int t_LastError = 0;

// Paths and keys are matched in lower case with backslashes only.
std::string MatchKey(std::string_view s) {
    std::string out = win32::CrtToLower(s);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool SameKey(std::string_view a, std::string_view b) {
    return MatchKey(a) == MatchKey(b);
}

// Text lines of gem.cfg hold no control characters other than tabs (names may hold code page 949
// bytes).
bool HasControlBytes(std::string_view s) {
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// Larger reads from a mapped pack go through pread: copying from the page cache beats faulting
// the mapping in page by page, and a failing disk then gives an error instead of a signal.
constexpr size_t kMappedCopyLimit = 64 * 1024;

}  // namespace

int GemFileSystem::GetLastError() {
    return t_LastError;
}
void GemFileSystem::SetLastError(int error) {
    t_LastError = error;
}

GemFileSystem::GemFileSystem(const GemFileSystemConfig& config) : GemFileSystem(config, true) {}

GemFileSystem::GemFileSystem(const GemFileSystemConfig& config, bool publish)
    : m_UsePacks(config.usePacks), m_MapPacks(config.mapPacks), m_CreateMapping(config.createMapping) {
    m_OpenLimit = m_MapPacks ? 40 : 25;
    m_HostBaseFolder = config.baseFolder;
    if (!m_HostBaseFolder.empty() && m_HostBaseFolder.back() != '\\' && m_HostBaseFolder.back() != '/')
        m_HostBaseFolder.push_back('\\');
    m_BaseFolder = win32::CrtToLower(m_HostBaseFolder);
    m_ConfigResult = LoadConfig();
    m_UseCounter = 0;
    if (publish) s_Instance.store(this);
}

GemFileSystem::~GemFileSystem() {
    GemFileSystem* self = this;
    s_Instance.compare_exchange_strong(self, nullptr);
}

GemFileSystem& GemFileSystem::Get() {
    if (GemFileSystem* fs = s_Instance.load()) return *fs;
    static GemFileSystem loose(GemFileSystemConfig{}, false);
    return loose;
}

bool GemFileSystem::ParseConfigLine(std::string_view line, GemConfigEntry& out) {
    // The line is a C string: a NUL ends it.
    if (size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#' || line[i] == '\r' || line[i] == '\n') return false;

    auto endsKey = [](char c) { return c == ' ' || c == '=' || c == '\t' || c == '\r' || c == '\n'; };
    size_t k0 = i;
    while (i < line.size() && !endsKey(line[i])) ++i;
    std::string_view key = line.substr(k0, i - k0);
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] != '=') return false;
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;

    auto endsFile = [](char c) { return c == ' ' || c == ':' || c == '\t' || c == '\r' || c == '\n'; };
    size_t f0 = i;
    while (i < line.size() && !endsFile(line[i])) ++i;
    std::string_view file = line.substr(f0, i - f0);
    while (i < line.size() && IsBlank(line[i])) ++i;

    std::string_view folder;
    if (i < line.size() && line[i] == ':') {
        ++i;
        while (i < line.size() && IsBlank(line[i])) ++i;
        std::string_view rest = line.substr(i);
        size_t end = rest.find('\n');
        if (end == std::string_view::npos) end = rest.find('\r');
        if (end == std::string_view::npos) end = rest.find('\f');
        if (end == std::string_view::npos) end = rest.size();
        folder = rest.substr(0, end);
        // A CRLF line would otherwise leave its CR in the folder name.
        if (!folder.empty() && folder.back() == '\r') folder.remove_suffix(1);
    }
    // An empty key would match every path; an empty file name names no pack.
    if (key.empty() || file.empty()) return false;
    out.key = win32::CrtToLower(key);
    out.file = win32::CrtToLower(file);
    out.folder = win32::CrtToLower(folder);
    return true;
}

std::string GemFileSystem::DataPathOf(const GemPack& pack) const {
    return m_HostBaseFolder + pack.folder + pack.file;
}

int GemFileSystem::LoadConfig() {
    if (!m_UsePacks) return 0;
    FILE* f = win32::OpenRegularFile(m_HostBaseFolder + "gem.cfg");
    if (!f) {
        SetLastError(kGemFileNotFound);
        return kGemFileNotFound;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);

    int result = 0;
    // An editor's UTF-8 signature would otherwise become part of the first key.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + start, next - start);
        start = next;
        ++lineNumber;
        GemConfigEntry parsed;
        if (!ParseConfigLine(line, parsed)) continue;
        if (HasControlBytes(parsed.key) || HasControlBytes(parsed.file) || HasControlBytes(parsed.folder)) {
            ClientLogOnce("gem-cfg-binary:" + m_HostBaseFolder + ":" + std::to_string(lineNumber),
                          "gem.cfg line %d holds binary bytes and is ignored", lineNumber);
            continue;
        }
        std::string key = MatchKey(parsed.key);
        if (m_Registered.count(key)) continue;
        auto pack = std::make_unique<GemPack>();
        pack->key = key;
        pack->file = parsed.file;
        pack->folder = parsed.folder;
        if (m_MapPacks) {
            auto index = std::make_unique<GemPackIndex>();
            int err = kGemOk;
            // Only a busy file is worth the wait: a missing pack would cost every line 20 ms.
            for (int attempt = 0; attempt < 3; ++attempt) {
                err = index->Open(DataPathOf(*pack), m_CreateMapping);
                if (err == kGemOk || !GemPackIndex::IsTransientError(err) || attempt == 2) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (err == kGemOk) {
                index->CloseHandles();
                pack->index = std::move(index);
            } else {
                result = err;
                pack->configError = err;
            }
        }
        m_Registered.emplace(key, std::move(pack));
    }
    // The start-up box shows the last error of a failed pack.
    if (result != 0) SetLastError(result);
    return result;
}

void GemFileSystem::ClosePack(GemPack& pack) {
    if (!pack.index) return;
    if (m_MapPacks)
        pack.index->CloseHandles();
    else
        pack.index.reset();
}

bool GemFileSystem::OpenPack(std::unique_ptr<GemPack> pack, GemPack*& opened) {
    if (m_Open.size() > m_OpenLimit) {
        for (int round = 0; round < 5; ++round) {
            auto victim = m_Open.end();
            for (auto it = m_Open.begin(); it != m_Open.end(); ++it)
                if (it->second->useCount == 0 &&
                    (victim == m_Open.end() || it->second->lastUse < victim->second->lastUse))
                    victim = it;
            if (victim == m_Open.end()) break;
            ClosePack(*victim->second);
            auto node = m_Open.extract(victim);
            m_Registered.insert(std::move(node));
        }
    }
    int err;
    if (m_MapPacks && pack->index) {
        err = pack->index->Reopen(m_CreateMapping);
    } else if (m_MapPacks && pack->configError != kGemOk) {
        err = pack->configError;
    } else {
        pack->index = std::make_unique<GemPackIndex>();
        err = pack->index->Open(DataPathOf(*pack), m_MapPacks && m_CreateMapping);
        if (err != kGemOk && !m_MapPacks) pack->index.reset();
    }
    if (err != kGemOk) {
        SetLastError(err);
        ClientLogOnce("gem-pack-open:" + DataPathOf(*pack), "pack %s (%s) cannot be opened: error %d",
                      pack->key.c_str(), DataPathOf(*pack).c_str(), err);
    }
    Stamp(*pack);
    opened = pack.get();
    std::string key = pack->key;
    m_Open.emplace(std::move(key), std::move(pack));
    return err == kGemOk;
}

GemPack* GemFileSystem::OpenRegistered(PackMap::iterator it) {
    std::unique_ptr<GemPack> pack = std::move(it->second);
    m_Registered.erase(it);
    pack->useCount++;
    GemPack* opened = nullptr;
    if (!OpenPack(std::move(pack), opened)) {
        // Nobody will close a pack that did not open.
        opened->useCount--;
        return nullptr;
    }
    return opened;
}

bool GemFileSystem::FindPack(const std::string& lowerPath, GemFile& file) {
    std::lock_guard lock(m_RegistryLock);
    for (auto& [key, pack] : m_Open) {
        size_t at = lowerPath.find(key);
        if (at == std::string::npos) continue;
        file.nameInPack = lowerPath.substr(at + key.size());
        pack->useCount++;
        Stamp(*pack);
        file.inPack = true;
        file.pack = pack.get();
        return true;
    }
    for (auto it = m_Registered.begin(); it != m_Registered.end(); ++it) {
        size_t at = lowerPath.find(it->first);
        if (at == std::string::npos) continue;
        file.nameInPack = lowerPath.substr(at + it->first.size());
        GemPack* opened = OpenRegistered(it);
        if (!opened) return false;
        file.inPack = true;
        file.pack = opened;
        return true;
    }
    file.inPack = false;
    return true;
}

GemFile* GemFileSystem::Open(std::string_view path) {
    SetLastError(0);
    auto file = std::make_unique<GemFile>();
    if (m_UsePacks) {
        if (!FindPack(MatchKey(path), *file)) return nullptr;
        if (file->inPack) {
            GemPackIndex* index = file->pack->index.get();
            std::optional<GemEntryView> view;
            if (index) view = index->OpenEntry(file->nameInPack);
            if (!view) {
                std::lock_guard lock(m_RegistryLock);
                file->pack->useCount--;
                SetLastError(kGemFileNotFound);
                return nullptr;
            }
            file->view = *view;
            return file.release();
        }
    }
    errno = 0;
    file->stream = win32::OpenRegularFile(path);
    if (!file->stream) {
        SetLastError(errno ? errno : kGemFileNotFound);
        return nullptr;
    }
    return file.release();
}

bool GemFileSystem::Read(GemFile* file, void* buffer, size_t n, size_t* delivered) {
    if (delivered) *delivered = 0;
    if (!file || (!buffer && n)) return false;
    if (!file->inPack) {
        size_t got = n ? fread(buffer, 1, n, file->stream) : 0;
        if (delivered) *delivered = got;
        return got == n;
    }
    std::lock_guard lock(m_IoLock);
    GemEntryView& v = file->view;
    size_t avail = v.entry->size - v.position;
    size_t cut = n < avail ? n : avail;
    if (v.data && cut < kMappedCopyLimit) {
        if (cut) std::memcpy(buffer, v.data + v.position, cut);
    } else if (cut) {
        long long got = v.index->ReadAt(uint64_t{v.entry->offset} + v.position, buffer, cut);
        if (got < 0) {
            SetLastError(kGemReadFault);
            return false;
        }
        cut = static_cast<size_t>(got);
    }
    v.position += static_cast<uint32_t>(cut);
    if (delivered) *delivered = cut;
    // A read that reaches past the entry's end delivers what there is but does not succeed.
    return cut == n;
}

bool GemFileSystem::ReadInt(GemFile* file, int32_t* value) {
    if (!value) return false;
    uint8_t b[4];
    if (!Read(file, b, 4)) return false;
    ByteReader r(b, 4);
    *value = r.I32();
    return true;
}

bool GemFileSystem::ReadCString(GemFile* file, char* buffer, int capacity, int* required) {
    if (!buffer || capacity <= 0 || !required) return false;
    int32_t len = 0;
    if (!ReadInt(file, &len)) {
        *required = 0;
        return false;
    }
    if (len < 0) {
        *required = len;
        return false;
    }
    *required = len + 1;
    if (len >= capacity) return false;
    if (len > 0 && !Read(file, buffer, static_cast<size_t>(len))) {
        *required = 0;
        return false;
    }
    buffer[len] = '\0';
    return true;
}

bool GemFileSystem::ReadString(GemFile* file, std::string& out) {
    char buf[1024];
    int required = 0;
    if (!ReadCString(file, buf, sizeof buf, &required)) return false;
    out.assign(buf);  // up to the first zero byte
    return true;
}

bool GemFileSystem::Seek(GemFile* file, long long offset, int origin) {
    if (!file) return false;
    if (origin < 0 || origin > 2) return offset == 0;
    if (!file->inPack) {
        static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        return fseeko(file->stream, static_cast<off_t>(offset), kWhence[origin]) == 0;
    }
    std::lock_guard lock(m_IoLock);
    GemEntryView& v = file->view;
    long long base = origin == 0 ? 0 : origin == 1 ? v.position : v.entry->size;
    long long pos = base + offset;
    if (pos < 0) return false;
    if (pos > v.entry->size) pos = v.entry->size;
    v.position = static_cast<uint32_t>(pos);
    return true;
}

long long GemFileSystem::GetSize(GemFile* file) {
    if (!file) return 0;
    if (file->inPack) return file->view.entry->size;
    off_t here = ftello(file->stream);
    if (here < 0 || fseeko(file->stream, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(file->stream);
    fseeko(file->stream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<long long>(end);
}

long long GemFileSystem::Tell(GemFile* file) {
    if (!file) return -1;
    if (file->inPack) return file->view.position;
    return static_cast<long long>(ftello(file->stream));
}

bool GemFileSystem::Close(GemFile* file) {
    if (!file) return false;
    bool ok = true;
    if (file->inPack) {
        std::lock_guard lock(m_RegistryLock);
        file->pack->useCount--;
    } else if (file->stream) {
        ok = fclose(file->stream) == 0;
    }
    delete file;
    return ok;
}

uint32_t GemFileSystem::GetFileSize(std::string& path) {
    for (char& c : path) c = win32::CrtToLower(c);
    if (m_UsePacks) {
        GemFile probe;
        if (!FindPack(MatchKey(path), probe)) return 0;
        if (probe.inPack) {
            uint32_t size = 0;
            if (probe.pack->index && probe.pack->index->IsOpen())
                size = probe.pack->index->FindEntrySize(probe.nameInPack);
            std::lock_guard lock(m_RegistryLock);
            probe.pack->useCount--;
            return size;
        }
    }
    long long size = win32::FileSize(path);
    if (size <= 0) return 0;
    return size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

GemPack* GemFileSystem::OpenFolder(std::string_view key) {
    std::string wanted = MatchKey(key);
    std::lock_guard lock(m_RegistryLock);
    for (auto& [k, pack] : m_Open) {
        if (!SameKey(k, wanted)) continue;
        Stamp(*pack);
        pack->useCount++;
        return pack.get();
    }
    auto it = m_Registered.find(wanted);
    if (it == m_Registered.end()) return nullptr;
    return OpenRegistered(it);
}

void GemFileSystem::CloseFolder(GemPack* pack) {
    if (!pack) return;
    std::lock_guard lock(m_RegistryLock);
    pack->useCount--;
}

size_t GemFileSystem::OpenPackCount() const {
    std::lock_guard lock(m_RegistryLock);
    return m_Open.size();
}

size_t GemFileSystem::RegisteredPackCount() const {
    std::lock_guard lock(m_RegistryLock);
    return m_Registered.size();
}

bool GemFileSystem::IsPackOpen(std::string_view key) const {
    std::lock_guard lock(m_RegistryLock);
    return m_Open.count(MatchKey(key)) != 0;
}
