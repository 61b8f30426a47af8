// The WAVE reader on arbitrary bytes from a file: a file it accepts has a whole format block and a data
// chunk inside the bytes.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "sound/WaveFileReader.h"
#include "sound/WaveFixtures.h"

namespace {

std::vector<std::string> WaveSeeds() {
    using namespace wavefixture;
    return {
        Riff({{"LIST", "abc"}, {"fmt ", PcmFormat(2, 22050, 16)}, {"fact", U32Body(3)}, {"data", "abcdef"}}),
        Riff({{"fmt ", AdpcmFormat()}, {"data", std::string(64, '\x11')}}),
        Riff({{"fmt ", PcmFormat(1, 8000, 8)}, {"data", ""}}),
    };
}

void Check(const WaveFileReader& reader) {
    if (reader.GetFormatSize() < sizeof(WAVEFORMATEX) ||
        reader.GetFormatSize() != sizeof(WAVEFORMATEX) + reader.GetFormat()->cbSize)
        __builtin_trap();
    volatile uint8_t sink = 0;
    const uint8_t* data = reader.GetData();
    if (!data && reader.GetDataSize()) __builtin_trap();
    for (uint32_t i = 0; i < reader.GetDataSize(); ++i) sink = sink + data[i];
    const uint8_t* extra = reader.GetExtraBytes();
    for (size_t i = 0; extra && i < reader.GetFormat()->cbSize; ++i) sink = sink + extra[i];
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_wave_reader, WaveSeeds) {
    std::string path = fuzzsupport::WriteFile("sound.wav", data, size);
    WaveFileReader reader;
    HRESULT hr = reader.Open(path.c_str(), nullptr, WaveFileReader::kRead);
    if (hr == S_OK) Check(reader);
    if (hr == E_INVALIDARG) __builtin_trap();  // the file is there
    return 0;
}
