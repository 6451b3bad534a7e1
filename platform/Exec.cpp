#include "Exec.h"

#include <cstdlib>

namespace {
long failCountdown = 0;
long allocations = 0;
}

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
    return std::calloc(1, size);
}

void FreeVecMem(void *block) { std::free(block); }

void SetAllocationFailure(long nth) { failCountdown = nth > 0 ? nth : 0; }

long AllocationCount() { return allocations; }
