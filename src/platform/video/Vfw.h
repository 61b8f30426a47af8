#pragma once
// The AVI file calls the video texture makes, over FFmpeg: streams found by kind, their format blocks
// (a 40-byte bitmap header for video, a wave format for audio), sample/time conversion, and decoded
// frames as packed 24-bit bottom-up bitmaps (header, then rows padded to 4 bytes).
#include <cstddef>
#include <cstdint>

#include "platform/win32/WinDefs.h"

struct AviFileHandle;
struct AviStreamHandle;
struct AviFrameReader;
using PAVIFILE = AviFileHandle*;
using PAVISTREAM = AviStreamHandle*;
using PGETFRAME = AviFrameReader*;

constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<uint8_t>(a)) | static_cast<DWORD>(static_cast<uint8_t>(b)) << 8 |
           static_cast<DWORD>(static_cast<uint8_t>(c)) << 16 |
           static_cast<DWORD>(static_cast<uint8_t>(d)) << 24;
}
constexpr DWORD streamtypeVIDEO = MakeFourCC('v', 'i', 'd', 's');
constexpr DWORD streamtypeAUDIO = MakeFourCC('a', 'u', 'd', 's');
constexpr UINT OF_READ = 0;

constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_NODATA = static_cast<HRESULT>(0x80044067u);
constexpr HRESULT AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406Du);
constexpr HRESULT AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044066u);
constexpr HRESULT AVIERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x8004406Cu);

constexpr size_t kBitmapInfoHeaderSize = 40;

void AVIFileInit();
void AVIFileExit();
HRESULT AVIFileOpenA(PAVIFILE* file, const char* path, UINT mode, void* handler);
ULONG AVIFileRelease(PAVIFILE file);
// The index-th stream of the kind (0, 1, 2 ... in file order); AVIERR_NODATA past the last one.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index);
ULONG AVIStreamRelease(PAVISTREAM stream);
LONG AVIStreamStart(PAVISTREAM stream);
LONG AVIStreamLength(PAVISTREAM stream);
// With format null, *size receives the format block's size; else up to *size bytes are copied.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, void* format, LONG* size);
LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample);
LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG milliseconds);
// Only the default (24-bit) format is offered: `wanted` must be null.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const void* wanted);
// The frame at the sample, valid until the next request on this reader; null past the stream or on a
// decoding error.
const void* AVIStreamGetFrame(PGETFRAME reader, LONG position);
HRESULT AVIStreamGetFrameClose(PGETFRAME reader);
