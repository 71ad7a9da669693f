/*
 * Feeds texts and whole files into a running hash and writes its value as text.
 */
#include "batch/fingerprint.h"

#include <fstream>

namespace tav::batch {

std::string HexText(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the right, four bits a digit, so 255 becomes fourteen zeros and "ff".
    for (int i = 15; i >= 0; --i, value >>= 4) s[static_cast<std::size_t>(i)] = kHex[value & 15];
    return s;
}

void Fingerprint::Add(const std::string& s) {
    AddNumber(static_cast<double>(s.size()));
    Add(s.data(), s.size());
}

void Fingerprint::AddFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Add("(unreadable)");
        return;
    }
    char buf[65536];
    // A short last block fails the read, but gcount() still lets its bytes in.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        Add(buf, static_cast<std::size_t>(in.gcount()));
}

}  // namespace tav::batch
