// gem.cfg: each line through the parser, then the whole file through the loader and a few opens.
#include "FuzzSupport.h"
#include "core/GemFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        GemConfigEntry e;
        GemFileSystem::ParseConfigLine(text.substr(start, next - start), e);
        start = next;
    }
    fuzzsupport::WriteFile("gem.cfg", data, size);
    GemFileSystemConfig config;
    config.usePacks = true;
    // Map mode retries a missing pack with short sleeps; kept to a few inputs so runs stay fast.
    config.mapPacks = size % 16 == 1;
    config.baseFolder = fuzzsupport::ScratchDir() + "\\";
    {
        GemFileSystem fs(config);
        fs.LoadConfig();
        for (const char* path : {"data\\text.bin", "map\\a\\b.gtx", "sound\\x.wav"})
            if (GemFile* f = fs.Open(path)) fs.Close(f);
    }
    return 0;
}
