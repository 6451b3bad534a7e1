// TextArena: texts copied into large blocks that live until the arena is cleared, so that a
// model of hundreds of thousands of gadgets takes no more than its texts' own bytes and one
// allocation per block, instead of a fixed-size buffer or a heap block for every text.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

class TextArena {
public:
    // A copy of the first `length` bytes of text with a NUL after them; none without memory.
    char *copy(const char *text, size_t length)
    {
        if (length + 1 > roomLeft) {
            const size_t size = length + 1 > BLOCK_SIZE ? length + 1 : BLOCK_SIZE;
            std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
            if (!block)
                return nullptr;
            room = block.get();
            roomLeft = size;
            blocks.push_back(std::move(block));
        }
        char *text0 = room;
        std::memcpy(text0, text, length);
        text0[length] = '\0';
        room += length + 1;
        roomLeft -= length + 1;
        return text0;
    }
    char *copy(const char *text) { return copy(text, std::strlen(text)); }

    bool empty() const { return blocks.empty(); }

    void clear()
    {
        blocks.clear();
        room = nullptr;
        roomLeft = 0;
    }

private:
    static constexpr size_t BLOCK_SIZE = size_t(64) << 10;
    std::vector<std::unique_ptr<char[]>> blocks;
    char  *room = nullptr;
    size_t roomLeft = 0;
};
