/*
 * Hashes with MD5 and enciphers with RC4 through function pointers looked up in libcrypto on first
 * use. Lib() loads the library once and hands out one shared table of pointers. A missing library
 * or symbol leaves its pointer null, so the pointers are tested before any call goes through them.
 */
#include "platform/crypto/LibCrypto.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace crypto {
namespace {

using Md5Fn = unsigned char* (*)(const unsigned char*, size_t, unsigned char*);
using Rc4SetKeyFn = void (*)(void*, int, const unsigned char*);
using Rc4Fn = void (*)(void*, size_t, const unsigned char*, unsigned char*);

struct Library {
    void* handle = nullptr;
    Md5Fn md5 = nullptr;
    Rc4SetKeyFn rc4SetKey = nullptr;
    Rc4Fn rc4 = nullptr;
};

const Library& Lib() {
    static Library lib;
    static std::once_flag once;
    // call_once makes other threads wait until the table is filled. The handle stays open so that
    // the pointers remain valid.
    std::call_once(once, [] {
        for (const char* name : {"libcrypto.so.3", "libcrypto.so"}) {
            lib.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (lib.handle) break;
        }
        if (!lib.handle) return;
        lib.md5 = reinterpret_cast<Md5Fn>(dlsym(lib.handle, "MD5"));
        lib.rc4SetKey = reinterpret_cast<Rc4SetKeyFn>(dlsym(lib.handle, "RC4_set_key"));
        lib.rc4 = reinterpret_cast<Rc4Fn>(dlsym(lib.handle, "RC4"));
    });
    return lib;
}

}  // namespace

bool Available() {
    const Library& lib = Lib();
    return lib.md5 && lib.rc4SetKey && lib.rc4;
}

bool Md5(const void* data, size_t n, uint8_t out[16]) {
    const Library& lib = Lib();
    if (!lib.md5) return false;
    lib.md5(static_cast<const unsigned char*>(data), n, out);
    return true;
}

std::string Md5HexUpper(const void* data, size_t n) {
    uint8_t digest[16];
    if (!Md5(data, n, digest)) return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : digest) {
        // High nibble first: byte 0x3C gives the digits 3 and C.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

Rc4::Rc4() {
    std::memset(m_State, 0, sizeof(m_State));
}

bool Rc4::SetKey(const void* key, size_t len) {
    const Library& lib = Lib();
    if (!lib.rc4SetKey || len == 0 || len > 256) return false;
    lib.rc4SetKey(m_State, static_cast<int>(len), static_cast<const unsigned char*>(key));
    m_HasKey = true;
    return true;
}

void Rc4::Apply(const void* in, void* out, size_t n) {
    const Library& lib = Lib();
    // Without a key or the library the bytes pass through unchanged, so callers must look at
    // SetKey's result or HasKey to know whether anything was enciphered. memmove copes with
    // overlapping buffers.
    if (!m_HasKey || !lib.rc4) {
        if (in != out) std::memmove(out, in, n);
        return;
    }
    lib.rc4(m_State, n, static_cast<const unsigned char*>(in), static_cast<unsigned char*>(out));
}

}  // namespace crypto
