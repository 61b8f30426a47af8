/*
 * Checks WaveFileReader in both directions: parsing wave files built by the fixtures, and writing
 * files that are then examined byte by byte and read back. Open picks the direction by its mode;
 * reading takes the format from the file, while writing needs it from the caller. Close matters
 * most when writing, because the sizes in the header are final only after it. Bad content gives
 * E_FAIL, and a path that can't be opened for reading gives E_INVALIDARG.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "sound/WaveFileReader.h"
#include "sound/WaveFixtures.h"
#include "support/TempDir.h"

using namespace wavefixture;
using testsupport::TempDir;

// The reader has to walk from chunk to chunk. The 3 bytes of "LIST" are followed by a pad byte
// that its size doesn't count; without skipping it, the search for "fmt " would be one byte off.
TEST(WaveFileReader, ReadsPcmPastOtherChunksAndTheirPadding) {
    TempDir dir;
    // An odd-sized chunk with its pad byte and a "fact" chunk lie between the header and the data.
    const std::string file = Riff({{"LIST", "abc"},
                                   {"fmt ", PcmFormat(2, 22050, 16)},
                                   {"fact", U32Body(3)},
                                   {"data", "\x01\x02\x03\x04\x05\x06"s}});
    WaveFileReader reader;
    ASSERT_EQ(reader.Open(dir.Write("a.wav", file).c_str(), nullptr, WaveFileReader::kRead), S_OK);
    ASSERT_NE(reader.GetFormat(), nullptr);
    // The file holds a 16-byte format block, but the reader hands out a full WAVEFORMATEX: 16
    // bytes plus the 2 of cbSize, set to 0.
    EXPECT_EQ(reader.GetFormatSize(), 18u);
    const WAVEFORMATEX& f = *reader.GetFormat();
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    // 22050 samples x 4 bytes per block = 88200, where a block is 2 channels x 2 bytes.
    EXPECT_EQ(f.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.cbSize, 0);
    EXPECT_EQ(reader.GetDataSize(), 6u);
    ASSERT_NE(reader.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(reader.GetData(), "\x01\x02\x03\x04\x05\x06", 6), 0);
    EXPECT_EQ(reader.Close(), S_OK);
    // Closing twice is reported and does no harm; ResetFile likewise needs an open file.
    EXPECT_EQ(reader.Close(), CO_E_NOTINITIALIZED);
    EXPECT_EQ(reader.ResetFile(), CO_E_NOTINITIALIZED);
}

TEST(WaveFileReader, KeepsTheExtraFormatBytesOfCompressedFormats) {
    const std::string file = Riff({{"fmt ", AdpcmFormat()}, {"data", std::string(256, '\x11')}});
    TempDir dir;
    WaveFileReader reader;
    ASSERT_EQ(reader.Open(dir.Write("adpcm.wav", file).c_str(), nullptr, WaveFileReader::kRead), S_OK);
    // 18 bytes of WAVEFORMATEX plus 32 extra bytes. The extra bytes follow the structure directly,
    // hence the comparison from offset 18.
    EXPECT_EQ(reader.GetFormatSize(), 50u);
    EXPECT_EQ(reader.GetFormat()->wFormatTag, 2);
    EXPECT_EQ(reader.GetFormat()->cbSize, 32);
    ASSERT_NE(reader.GetExtraBytes(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.GetExtraBytes()), 32),
              AdpcmFormat().substr(18));
    EXPECT_EQ(reader.GetDataSize(), 256u);
}

// A data chunk of size zero is valid, whereas a file with no data chunk at all is rejected in the
// next test.
TEST(WaveFileReader, EmptyDataChunkOpensWithoutData) {
    const std::string file = Riff({{"fmt ", PcmFormat(1, 11025, 8)}, {"data", ""}});
    TempDir dir;
    WaveFileReader reader;
    EXPECT_EQ(reader.Open(dir.Write("empty.wav", file).c_str(), nullptr, WaveFileReader::kRead), S_OK);
    EXPECT_EQ(reader.GetDataSize(), 0u);
}

TEST(WaveFileReader, RejectsDamagedAndForeignFiles) {
    const std::string pcm = PcmFormat(1, 22050, 16);
    std::string adpcmShortExtra = AdpcmFormat();
    // Offset 16 is the low byte of cbSize. 18 + 40 = 58 bytes would be needed, but the chunk has
    // only 50.
    adpcmShortExtra[16] = 40;  // 40 extra bytes claimed, 32 there
    std::string riffTooLong = Riff({{"fmt ", pcm}, {"data", "xx"}});
    // Offset 4 is the low byte of the RIFF size, which doesn't count the 8 bytes of its own
    // header. Storing the whole file length there puts the end 8 bytes too far.
    riffTooLong[4] = static_cast<char>(riffTooLong.size());  // the RIFF body would end past the file
    // A third value in a chunk is the size it claims in place of its real one, such as 4000 for
    // the 4 bytes "abcd". With 0xFFFFFFFF, adding a header or pad byte in 32 bits would wrap round
    // to a small offset.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"mp3 frames", "ID3\x03\x00\x00\x00\x00\x00\x00\xFF\xFB\x90\x64"s},
        {"RIFF of another form", Riff({{"fmt ", pcm}, {"data", "xx"}}, "AVI ")},
        {"RIFF body longer than the file", riffTooLong},
        {"RIFF without a form type", "RIFF\x02\x00\x00\x00WA"s},
        {"format block of 14 bytes", Riff({{"fmt ", pcm.substr(0, 14)}, {"data", "xx"}})},
        {"extra count beyond the chunk", Riff({{"fmt ", adpcmShortExtra}, {"data", "xx"}})},
        {"no format chunk", Riff({{"data", "xx"}})},
        {"no data chunk", Riff({{"fmt ", pcm}})},
        {"data cut short", Riff({{"fmt ", pcm}, {"data", "abcd", 4000}})},
        {"chunk size near 4 GB", Riff({{"LIST", "", 0xFFFFFFFFu}, {"fmt ", pcm}, {"data", "xx"}})},
        {"header cut inside the RIFF body", Riff({{"fmt ", pcm}, {"", "da"}})},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFileReader fromFile;
        EXPECT_EQ(fromFile.Open(dir.Write("bad.wav", c.bytes).c_str(), nullptr, WaveFileReader::kRead),
                  E_FAIL);
        // A failed Open must not leave the reader half open.
        EXPECT_FALSE(fromFile.IsOpen());
    }

    WaveFileReader reader;
    EXPECT_EQ(reader.Open(dir.Join("missing.wav").c_str(), nullptr, WaveFileReader::kRead), E_INVALIDARG);
    EXPECT_EQ(reader.Open(nullptr, nullptr, WaveFileReader::kRead), E_INVALIDARG);
    EXPECT_EQ(reader.Open(dir.Path().c_str(), nullptr, WaveFileReader::kRead), E_INVALIDARG) << "a folder";
}

// The expected file is 62 bytes long: 12 for the RIFF header, 24 for "fmt ", 12 for "fact" and 14
// for "data" with 5 bytes and a pad.
TEST(WaveFileReader, WritesAHeaderAndPatchesTheSizesOnClose) {
    TempDir dir;
    const std::string path = dir.Join("out.wav");
    const std::string fmt = PcmFormat(1, 8000, 8);
    WAVEFORMATEX format;
    std::memcpy(&format, fmt.data(), 16);
    // The fixture supplies only the first 16 bytes, so cbSize would otherwise hold an undefined
    // value.
    format.cbSize = 0;
    {
        WaveFileReader writer;
        ASSERT_EQ(writer.Open(path.c_str(), &format, WaveFileReader::kWrite), S_OK);
        EXPECT_EQ(writer.Write("\x10\x20\x30\x40\x50", 5), 5u);
        EXPECT_EQ(writer.Close(), S_OK);
    }
    // Read only after Close, when the sizes have been filled in.
    const std::string bytes = testsupport::ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 62u);
    ByteReader in(bytes);
    // The fifth byte stays zero and ends the string after the four characters of a chunk name.
    auto id = [&in] {
        char s[5] = {};
        in.ReadBytes(s, 4);
        return std::string(s);
    };
    EXPECT_EQ(id(), "RIFF");
    // 62 - 8 = 54: the pad byte counts towards the RIFF size but not towards the data size of 5
    // below.
    EXPECT_EQ(in.U32(), 54u);
    EXPECT_EQ(id(), "WAVE");
    EXPECT_EQ(id(), "fmt ");
    EXPECT_EQ(in.U32(), 16u);
    std::string body(16, '\0');
    in.ReadBytes(body.data(), 16);
    EXPECT_EQ(body, fmt);
    EXPECT_EQ(id(), "fact");
    EXPECT_EQ(in.U32(), 4u);
    EXPECT_EQ(in.U32(), 0u);
    EXPECT_EQ(id(), "data");
    EXPECT_EQ(in.U32(), 5u);
    in.Skip(5);
    EXPECT_EQ(in.U8(), 0) << "pad byte after an odd data chunk";
    EXPECT_TRUE(in.Ok());

    WaveFileReader reader;
    ASSERT_EQ(reader.Open(path.c_str(), nullptr, WaveFileReader::kRead), S_OK);
    // Reading back gives 5 and not 6, so the pad byte isn't taken for sound data.
    EXPECT_EQ(reader.GetDataSize(), 5u);
    EXPECT_EQ(reader.GetFormat()->nSamplesPerSec, 8000u);
}

TEST(WaveFileReader, WritesCompressedFormatsWithTheirExtraBytes) {
    TempDir dir;
    const std::string path = dir.Join("adpcm.wav");
    const std::string fmt = AdpcmFormat();
    // A WAVEFORMATEX alone has no room for the extra bytes. The vector keeps all 50 in one block,
    // so that the writer finds the 32 extra ones right behind the structure.
    std::vector<uint8_t> block(fmt.begin(), fmt.end());
    {
        WaveFileReader writer;
        ASSERT_EQ(writer.Open(path.c_str(), reinterpret_cast<const WAVEFORMATEX*>(block.data()),
                              WaveFileReader::kWrite),
                  S_OK);
        // Closing without a single Write still leaves a complete file with an empty data chunk, as
        // the read below shows.
        EXPECT_EQ(writer.Close(), S_OK);
    }
    const std::string bytes = testsupport::ReadWholeFile(path);
    ByteReader in(bytes);
    // 12 bytes of RIFF header and 4 of the name "fmt " put the chunk's size at 16 and its body at
    // 20.
    in.Seek(16);
    EXPECT_EQ(in.U32(), 50u);
    EXPECT_EQ(bytes.substr(20, 50), fmt);
    WaveFileReader reader;
    EXPECT_EQ(reader.Open(path.c_str(), nullptr, WaveFileReader::kRead), S_OK);
    EXPECT_EQ(reader.GetFormatSize(), 50u);
    EXPECT_EQ(reader.GetDataSize(), 0u);

    WaveFileReader nowhere;
    // A folder can't be opened for writing; here the result is E_FAIL, unlike the E_INVALIDARG for
    // reading one.
    EXPECT_EQ(nowhere.Open(dir.Path().c_str(), reinterpret_cast<const WAVEFORMATEX*>(block.data()),
                           WaveFileReader::kWrite),
              E_FAIL);
}
