#pragma once
// RIFF WAVE files for tests, laid down field by field.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteReader.h"

namespace wavefixture {

using namespace std::string_literals;

struct Chunk {
    std::string id;  // empty: the body is written as it is, without a chunk header
    std::string body;
    int64_t declaredSize = -1;  // the size field when it should not match the body
};

// "fmt " body of a PCM format: 16 bytes.
inline std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    ByteWriter w;
    w.U16(1).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    return w.Str();
}

// "fmt " body of a mono 4-bit ADPCM format: 18 bytes and 32 extra bytes (samples per block, the seven
// coefficient pairs).
inline std::string AdpcmFormat() {
    ByteWriter w;
    w.U16(2).U16(1).U32(22050).U32(11155).U16(256).U16(4).U16(32);
    w.U16(500).U16(7);
    const int16_t coefficients[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    for (int16_t c : coefficients) w.I16(c);
    return w.Str();
}

inline std::string U32Body(uint32_t v) {
    ByteWriter w;
    w.U32(v);
    return w.Str();
}

// "RIFF", body size, form type, then the chunks, each followed by a pad byte when its body is odd.
inline std::string Riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    ByteWriter body;
    body.Bytes(form, 4);
    for (const Chunk& c : chunks) {
        if (!c.id.empty()) {
            body.Bytes(c.id.data(), 4);
            body.U32(c.declaredSize >= 0 ? static_cast<uint32_t>(c.declaredSize)
                                         : static_cast<uint32_t>(c.body.size()));
        }
        body.Bytes(c.body.data(), c.body.size());
        if (!c.id.empty() && (c.body.size() & 1)) body.U8(0);
    }
    ByteWriter w;
    w.Bytes("RIFF", 4).U32(static_cast<uint32_t>(body.Size())).Bytes(body.Bytes().data(), body.Size());
    return w.Str();
}

}  // namespace wavefixture
