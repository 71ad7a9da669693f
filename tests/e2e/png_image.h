// Reads an 8-bit RGB or RGBA PNG (as a browser's screenshot is) into pixels, for tests that look
// at what a page drew.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace tav::e2e {

// Turns the bytes of a PNG into one packed colour per pixel. ReadPng walks the chunks, taking size
// and layout from IHDR and gathering the IDAT data, then inflates that data and undoes the row
// filters from top to bottom. A failure returns early with error set and pixels empty, though
// width and height may already be filled in, so callers check error first.
struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    std::string error;             // empty when the file was read
};

inline PngImage ReadPng(const std::string& bytes) {
    PngImage img;
    // Big-endian read; going through unsigned char keeps bytes of 0x80 and above from being
    // sign-extended.
    const auto u32 = [&](std::size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        img.error = "not a PNG file";
        return img;
    }
    std::string data;
    int channels = 0;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = u32(at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) break;
        if (type == "IHDR") {
            img.width = static_cast<int>(u32(at + 8));
            img.height = static_cast<int>(u32(at + 12));
            const int depth = static_cast<unsigned char>(bytes[at + 16]);
            const int colour = static_cast<unsigned char>(bytes[at + 17]);
            const int interlace = static_cast<unsigned char>(bytes[at + 20]);
            channels = colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || interlace != 0) {
                img.error = "unsupported PNG layout";
                return img;
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of a single zlib stream, so they are joined before
            // inflating.
            data += bytes.substr(at + 8, length);
        }
        // The 12 is four bytes each of length, type and CRC around the chunk's data.
        at += 12 + length;
    }
    // Also catches a file without IHDR, whose size is still 0 by 0.
    if (img.width <= 0 || img.height <= 0 || img.width > 20000 || img.height > 40000) {
        img.error = "bad PNG size";
        return img;
    }
    const std::size_t stride = static_cast<std::size_t>(img.width) * channels;
    // Each row has a filter byte before its samples: 3 RGB pixels take 1 + 9 = 10 bytes.
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(img.height));
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK ||
        rawSize != raw.size()) {
        img.error = "bad PNG data";
        return img;
    }
    // The row above the first counts as all zeros.
    std::vector<unsigned char> prev(stride, 0), row(stride);
    img.pixels.reserve(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        const unsigned char* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are the same channel of the pixel to the left (a), above (b) and above
            // left (c), already unfiltered.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
            int pred = 0;
            switch (filter) {
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    // Ties go to a, then b. With a=10, b=20, c=12, p is 18 and the distances are
                    // 8, 2 and 6, so b is chosen.
                    pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    break;
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
            row[i] = static_cast<unsigned char>(line[1 + i] + pred);
        }
        for (int x = 0; x < img.width; ++x) {
            const unsigned char* p = &row[static_cast<std::size_t>(x) * channels];
            // Alpha, when present, is dropped.
            img.pixels.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
        // The finished row becomes the one above; the other buffer is wholly overwritten next
        // time.
        prev.swap(row);
    }
    return img;
}

}  // namespace tav::e2e
