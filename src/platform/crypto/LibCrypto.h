#pragma once
// MD5 and RC4 from the system's libcrypto, loaded at run time.
#include <cstddef>
#include <cstdint>
#include <string>

namespace crypto {

// Whether libcrypto.so.3 and its MD5/RC4 entry points could be loaded.
bool Available();

// Digest of n bytes into out; false when libcrypto is missing.
bool Md5(const void* data, size_t n, uint8_t out[16]);
// The digest as 32 upper-case hexadecimal digits; empty when libcrypto is missing.
std::string Md5HexUpper(const void* data, size_t n);

// An RC4 keystream. One object is one stream: every Apply advances it.
class Rc4 {
public:
    Rc4();
    bool SetKey(const void* key, size_t len);
    bool HasKey() const { return m_HasKey; }
    // Enciphers or deciphers n bytes (in and out may be the same buffer).
    void Apply(const void* in, void* out, size_t n);

private:
    alignas(16) unsigned char m_State[2048];
    bool m_HasKey = false;
};

}  // namespace crypto
