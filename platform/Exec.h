// Exec stand-in: zero-filled memory (with a fault hook for tests), doubly linked lists and tag
// items, shaped after what the helper library, the INI store and the generator expect of them.
#pragma once

#include <cstddef>
#include <cstdint>

struct Node {
    Node    *ln_Succ;
    Node    *ln_Pred;
    uint8_t  ln_Type;
    int8_t   ln_Pri;
    char    *ln_Name;
};

// A null-terminated doubly linked list: lh_Head is the first node, lh_TailPred the last.
struct List {
    Node    *lh_Head;
    Node    *lh_TailPred;
    uint8_t  lh_Type;
};

constexpr uint8_t NT_USER = 254;

void NewList(List *list);
void AddTail(List *list, Node *node);
// Inserts before the first node of lower priority, after every node of equal or higher one.
void Enqueue(List *list, Node *node);
bool IsListEmpty(const List *list);

// The data is as wide as a pointer: requester tags carry texts, windows and screens.
struct TagItem {
    uint32_t  ti_Tag;
    uintptr_t ti_Data;
};
constexpr uint32_t TAG_DONE = 0;

// Zero-filled allocation; none for size 0 or when memory (or the test hook) says no.
void *AllocVecClear(size_t size);
void  FreeVecMem(void *block);

// Test hook: the nth allocation from now fails (1 = the next one); 0 turns failures off.
void  SetAllocationFailure(long nth);
// Allocations made through AllocVecClear since the process started (tests count failure points).
long  AllocationCount();
