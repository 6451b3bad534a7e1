#include "Exec.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {
long failCountdown = 0;
long allocations = 0;

// Every block carries a small header in front of it, so that FreeVecMem can tell a heap block
// from a mapped one. Blocks of a few megabytes (the INI store keeps a 512-byte slot per line, so
// a large description needs tens of them) are mapped on huge pages where the system allows:
// zero-filling them page by page would cost many times the reading of the file itself.
struct BlockHeader {
    void  *mapping;     // the whole mapping, or none for a heap block
    size_t length;      // length of the mapping
};
constexpr size_t HEADER = 16;
static_assert(sizeof(BlockHeader) <= HEADER, "the header must fit in front of the block");
constexpr size_t HUGE_PAGE = size_t(2) << 20;
constexpr size_t SMALL_PAGE = 4096;
constexpr size_t MAPPED_FROM = HUGE_PAGE;

BlockHeader *headerOf(void *block)
{
    return reinterpret_cast<BlockHeader *>(static_cast<char *>(block) - HEADER);
}

void *mapBlock(size_t size)
{
    if (size > SIZE_MAX - HUGE_PAGE - SMALL_PAGE)
        return nullptr;
    const size_t length = size + HUGE_PAGE + SMALL_PAGE;
    void *mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                         -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping) + SMALL_PAGE;
    char *block = reinterpret_cast<char *>((start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1));
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);
#endif
    *headerOf(block) = BlockHeader{mapping, length};
    return block;
}
} // namespace

void NewList(List *list)
{
    list->lh_Head = nullptr;
    list->lh_TailPred = nullptr;
    list->lh_Type = 0;
}

bool IsListEmpty(const List *list) { return list->lh_Head == nullptr; }

void AddTail(List *list, Node *node)
{
    node->ln_Succ = nullptr;
    node->ln_Pred = list->lh_TailPred;
    if (list->lh_TailPred)
        list->lh_TailPred->ln_Succ = node;
    else
        list->lh_Head = node;
    list->lh_TailPred = node;
}

void Enqueue(List *list, Node *node)
{
    Node *at = list->lh_Head;
    while (at && at->ln_Pri >= node->ln_Pri)
        at = at->ln_Succ;
    if (!at) {
        AddTail(list, node);
        return;
    }
    node->ln_Succ = at;
    node->ln_Pred = at->ln_Pred;
    if (at->ln_Pred)
        at->ln_Pred->ln_Succ = node;
    else
        list->lh_Head = node;
    at->ln_Pred = node;
}

void *AllocVecClear(size_t size)
{
    if (size == 0)
        return nullptr;
    ++allocations;
    if (failCountdown > 0 && --failCountdown == 0)
        return nullptr;
    if (size >= MAPPED_FROM)
        return mapBlock(size);
    if (size > SIZE_MAX - HEADER)
        return nullptr;
    char *raw = static_cast<char *>(std::calloc(1, size + HEADER));
    if (!raw)
        return nullptr;
    *reinterpret_cast<BlockHeader *>(raw) = BlockHeader{nullptr, 0};
    return raw + HEADER;
}

void FreeVecMem(void *block)
{
    if (!block)
        return;
    const BlockHeader header = *headerOf(block);
    if (header.mapping)
        munmap(header.mapping, header.length);
    else
        std::free(headerOf(block));
}

void SetAllocationFailure(long nth) { failCountdown = nth > 0 ? nth : 0; }

long AllocationCount() { return allocations; }
