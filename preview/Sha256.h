// SHA-256 (FIPS 180-4), for the build cache: its keys name a program by what went into it, and
// each entry carries the digest of its bytes so that a damaged one is never run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace preview {

class Sha256 {
public:
    Sha256();
    void add(const void *data, size_t size);
    void add(const std::string &text) { add(text.data(), text.size()); }
    // The digest of everything added; the object is spent afterwards.
    std::array<uint8_t, 32> finish();

private:
    void block(const uint8_t *p);
    std::array<uint32_t, 8> h_;
    std::array<uint8_t, 64> buffer_{};
    size_t used_ = 0;
    uint64_t total_ = 0;
};

// The digest of bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string &bytes);

} // namespace preview
