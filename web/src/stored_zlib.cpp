/*
 * Implements zlib's uncompress only for streams made of stored deflate blocks: after checking the
 * two-byte header, it copies each block's payload into dest in order until the block flagged last,
 * then compares the big-endian Adler-32 trailer with a checksum of the copied output.
 */
#include <cstring>

#include "zlib.h"

namespace {

uint32_t Adler32(const Bytef* p, uLong n) {
    uint32_t a = 1, b = 0;
    for (uLong i = 0; i < n; ++i) {
        // 65521 is the largest prime below 2^16; for the single byte 0x41, a and b both become 66,
        // giving 0x00420042.
        a = (a + p[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    // Header: deflate, no preset dictionary, a valid check.
    if (sourceLen < 6 || (source[0] & 0x0F) != 8 || (source[1] & 0x20) ||
        (source[0] << 8 | source[1]) % 31 != 0)
        return Z_DATA_ERROR;
    uLong at = 2, out = 0;
    for (bool last = false; !last;) {
        // Stored blocks start on a byte: 3 header bits, then padding to the byte.
        if (at + 5 > sourceLen) return Z_DATA_ERROR;
        last = source[at] & 1;
        // Block type bits must be 00 (stored); any compressed block is rejected.
        if (((source[at] >> 1) & 3) != 0) return Z_DATA_ERROR;
        const uLong len = source[at + 1] | source[at + 2] << 8;
        const uLong nlen = source[at + 3] | source[at + 4] << 8;
        // NLEN must be the ones' complement of LEN, so LEN 0x0005 requires NLEN 0xFFFA.
        if ((len ^ 0xFFFF) != nlen) return Z_DATA_ERROR;
        at += 5;
        if (at + len > sourceLen) return Z_DATA_ERROR;
        // On this error *destLen is left unchanged, though dest may already hold earlier blocks.
        if (out + len > *destLen) return Z_BUF_ERROR;
        std::memcpy(dest + out, source + at, len);
        at += len;
        out += len;
    }
    if (at + 4 > sourceLen) return Z_DATA_ERROR;
    const uint32_t check = uint32_t(source[at]) << 24 | uint32_t(source[at + 1]) << 16 |
                           uint32_t(source[at + 2]) << 8 | source[at + 3];
    if (check != Adler32(dest, out)) return Z_DATA_ERROR;
    *destLen = out;
    return Z_OK;
}
