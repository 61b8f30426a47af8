/*
 * Checks the MD5 and RC4 functions against known answers and against each other's state between
 * calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/crypto/LibCrypto.h"

TEST(LibCrypto, Md5KnownDigest) {
    ASSERT_TRUE(crypto::Available());
    EXPECT_EQ(crypto::Md5HexUpper("abc", 3), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(LibCrypto, Rc4KnownStreamAndRoundTrip) {
    crypto::Rc4 enc;
    ASSERT_TRUE(enc.SetKey("Key", 3));
    unsigned char buf[9];
    std::memcpy(buf, "Plaintext", 9);
    enc.Apply(buf, buf, 9);
    const unsigned char want[9] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    EXPECT_EQ(0, std::memcmp(buf, want, 9));

    // The stream goes on across calls: two halves equal one whole.
    crypto::Rc4 a, b;
    // Both objects get the same key, so any difference below comes from how Apply is split: if it
    // restarted its stream, byte 40 of split would meet the first key byte again.
    a.SetKey("k", 1);
    b.SetKey("k", 1);
    std::string text(100, 'x'), whole = text, split = text;
    a.Apply(whole.data(), whole.data(), 100);
    b.Apply(split.data(), split.data(), 40);
    b.Apply(split.data() + 40, split.data() + 40, 60);
    EXPECT_EQ(whole, split);
}
