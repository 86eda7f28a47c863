/*
 * Builds a PNG by hand. The pixel rows are wrapped in a zlib stream that holds one stored deflate
 * block. That stream is written out as the IDAT chunk between IHDR and IEND, and each chunk
 * carries its length and a CRC-32.
 */
#include "AvatarImage.h"

#include <cstdint>
#include <string_view>

namespace tavimo::demo {

namespace {

constexpr int kSize = 16;

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The mask is all ones only when the low bit is set, so the reflected polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    // The length counts only the data, while the CRC covers the type and the data.
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    putBigEndian(out, crc32(typed));
}

}  // namespace

std::string avatarPng(int userId) {
    // The cast keeps the low byte of each shift, and 0x40 keeps every channel at 64 or more.
    const auto seed = static_cast<std::uint32_t>(userId) * 2654435761u;
    const char rgb[3] = {static_cast<char>(0x40 | (seed >> 24)),
                         static_cast<char>(0x40 | (seed >> 16)),
                         static_cast<char>(0x40 | (seed >> 8))};
    std::string pixels;  // each row: filter type 0, then the pixels
    for (int y = 0; y < kSize; ++y) {
        pixels += '\0';
        for (int x = 0; x < kSize; ++x) {
            const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            for (char c : rgb) pixels += border ? '\xFF' : c;
        }
    }
    // zlib stream with one stored (uncompressed) deflate block: small enough for one.
    std::string zlib = "\x78\x01";
    zlib += '\x01';
    // 16 rows of 1 + 48 bytes give 784, within a stored block's 65535 limit. LEN goes
    // little-endian, followed by its ones' complement.
    const auto len = static_cast<std::uint16_t>(pixels.size());
    zlib += static_cast<char>(len & 0xFF);
    zlib += static_cast<char>(len >> 8);
    zlib += static_cast<char>(~len & 0xFF);
    zlib += static_cast<char>((~len >> 8) & 0xFF);
    zlib += pixels;
    // The Adler-32 of the raw rows closes the zlib stream, big-endian.
    putBigEndian(zlib, adler32(pixels));

    std::string header;
    putBigEndian(header, kSize);
    putBigEndian(header, kSize);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace

    std::string png = "\x89PNG\r\n\x1A\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace tavimo::demo
