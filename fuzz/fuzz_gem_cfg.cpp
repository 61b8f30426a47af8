// gem.cfg and the packs it names: each line through the parser, then the file through the loader with
// one pack behind it whose data file and ".gel" index come from the input (headers made valid, so the
// entries are reached at once), and reads inside the pack: every listed name opened, read, sought and
// read as strings, through the packed file system and through the memory file, plus a folder walk.
// Input: gem.cfg text @@@@ data bytes @@@@ index entries; the last byte picks the modes.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"

namespace {

constexpr uint32_t kFuzzGemStamp = 0x5EED1234;

std::string FuzzGemHeader(uint32_t magic, size_t size) {
    std::string h(size, '\0');
    const uint32_t words[2] = {magic, kFuzzGemStamp};
    for (int w = 0; w < 2; ++w)
        for (int b = 0; b < 4; ++b)
            h[static_cast<size_t>(w * 4 + b)] = static_cast<char>(words[w] >> (8 * b));
    return h;
}

void FuzzGemReadEntry(GemFileSystem& fs, const std::string& path) {
    if (GemFile* f = fs.Open(path)) {
        char buf[512];
        size_t got = 0;
        fs.Read(f, buf, sizeof buf, &got);
        fs.Seek(f, -3, 2);
        int32_t v;
        fs.ReadInt(f, &v);
        fs.Seek(f, 0, 0);
        std::string text;
        fs.ReadString(f, text);
        int required = 0;
        fs.ReadCString(f, buf, 16, &required);
        if (fs.Tell(f) > fs.GetSize(f)) __builtin_trap();
        fs.Close(f);
    }
    EngineMemoryFile m;
    if (m.Load(path)) {
        std::string text;
        m.ReadString(text);
        float xyz[3];
        m.ReadVector3(xyz);
    }
    std::string copy = path;
    fs.GetFileSize(copy);
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_gem_cfg, fuzzsupport::NoSeeds) {
    if (size == 0) return 0;
    fuzzsupport::KeepRunningThroughFatalEnds();
    const uint8_t modes = data[size - 1];
    std::string_view cfg, rest, packData, index;
    fuzzsupport::Split(data, size - 1, cfg, rest);
    fuzzsupport::Split(reinterpret_cast<const uint8_t*>(rest.data()), rest.size(), packData, index);

    size_t start = 0;
    while (start < cfg.size()) {
        size_t end = cfg.find('\n', start);
        size_t next = end == std::string_view::npos ? cfg.size() : end + 1;
        GemConfigEntry e;
        GemFileSystem::ParseConfigLine(cfg.substr(start, next - start), e);
        start = next;
    }

    // The input's own lines come first, then the pack that is always there.
    std::string text(cfg);
    text += "\n\\p\\ = p.pak\n";
    fuzzsupport::WriteFile("gem.cfg", text.data(), text.size());
    std::string dataFile = FuzzGemHeader(GemPackIndex::kDataMagic, GemPackIndex::kDataHeaderSize);
    dataFile += packData;
    fuzzsupport::WriteFile("p.pak", dataFile.data(), dataFile.size());
    std::string indexFile = FuzzGemHeader(GemPackIndex::kIndexMagic, GemPackIndex::kIndexHeaderSize);
    const uint32_t count =
        static_cast<uint32_t>(index.size() / GemPackIndex::kEntrySize + (modes & 8 ? 1 : 0));
    for (int b = 0; b < 4; ++b) indexFile[static_cast<size_t>(8 + b)] = static_cast<char>(count >> (8 * b));
    indexFile += index;
    fuzzsupport::WriteFile("p.gel", indexFile.data(), indexFile.size());

    GemFileSystemConfig config;
    config.usePacks = true;
    config.mapPacks = modes & 1;
    config.createMapping = modes & 2;
    config.baseFolder = fuzzsupport::ScratchDir() + "\\";
    {
        GemFileSystem fs(config);
        const std::string base = fuzzsupport::ScratchDir() + "\\p\\";
        if (GemPack* pack = fs.OpenFolder("\\p\\")) {
            if (const GemPackIndex* idx = pack->Index()) {
                size_t walked = 0;
                for (const GemIndexEntry& e : idx->Entries()) {
                    if (++walked > 64) break;
                    if (!e.IsHidden()) FuzzGemReadEntry(fs, base + e.name);
                }
            }
            fs.CloseFolder(pack);
        }
        for (const char* name : {"data\\text.bin", "a.txt", ""}) FuzzGemReadEntry(fs, base + name);
        if (GemFile* f = fs.Open(fuzzsupport::ScratchDir() + "\\gem.cfg")) fs.Close(f);
    }
    return 0;
}
