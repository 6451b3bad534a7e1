// List-view memory: fixed-size text slots with one list node each, and handing lists to gadgets.
#include "CorvaneLibs.h"
#include "CorvaneShared.h"

// Outcome of the latest Guarded_AllocLV call: 0 for success, 1 for a count or size below 1, 2 when
// an allocation failed. The next call overwrites it, so ReportAllocLVError has to run before
// another allocation.
int32_t LVMError = 0;

namespace {

// Sets list-view attributes with the GUI libraries open for the call; the OpenLibs result on failure.
int setListAttrs(Gadget *gadget, Window *window, const TagItem *tags)
{
    GuiLibsForCall libs;
    if (libs.result != 0)
        return libs.result;
    GT_SetGadgetAttrsA(gadget, window, nullptr, tags);
    return 0;
}

} // namespace

extern "C" {

struct ListViewMem *Guarded_AllocLV(int32_t count, int32_t size)
{
    if (count < 1 || size < 1) {
        LVMError = 1;
        return nullptr;
    }
    auto *block = static_cast<ListViewMem *>(AllocVecClear(sizeof(ListViewMem)));
    if (!block) {
        LVMError = 2;
        return nullptr;
    }
    block->lvm_Nodes = static_cast<Node *>(AllocVecClear(static_cast<size_t>(count) * sizeof(Node)));
    if (!block->lvm_Nodes) {
        // The block came back cleared, so its unset pointers are null and Guarded_FreeLV can
        // release a half-built block by skipping them.
        Guarded_FreeLV(block);
        LVMError = 2;
        return nullptr;
    }
    block->lvm_NodeStrs = static_cast<uint8_t *>(AllocVecClear(static_cast<size_t>(count) * static_cast<size_t>(size)));
    if (!block->lvm_NodeStrs) {
        Guarded_FreeLV(block);
        LVMError = 2;
        return nullptr;
    }
    block->lvm_Count = count;
    block->lvm_ElementSize = size;
    LVMError = 0;
    return block;
}

void Guarded_FreeLV(struct ListViewMem *block)
{
    if (!block)
        return;
    if (block->lvm_NodeStrs)
        FreeVecMem(block->lvm_NodeStrs);
    if (block->lvm_Nodes)
        FreeVecMem(block->lvm_Nodes);
    // The block goes last because the two array pointers are read from it.
    FreeVecMem(block);
}

void ReportAllocLVError(void)
{
    const char *text = CorvaneLVErrorText(LVMError);
    if (text)
        UserInfo(text, "ERROR Report:");
}

void SetupList(struct List *list, struct ListViewMem *block)
{
    if (!list || !block || !block->lvm_Nodes || !block->lvm_NodeStrs)
        return;
    const int32_t count = block->lvm_Count;
    for (int32_t i = 0; i < count; i++) {
        Node *node = &block->lvm_Nodes[i];
        // Slot i starts i * lvm_ElementSize bytes in: with 8-byte slots, slot 2 starts at byte 16.
        // A text and its terminator must fit in one slot, or they run into the next.
        node->ln_Name = reinterpret_cast<char *>(block->lvm_NodeStrs + static_cast<size_t>(i) * block->lvm_ElementSize);
        node->ln_Type = NT_USER;
        // Enqueue sorts by signed priority, so priorities must fall as i rises. For 255 slots the
        // sum runs from 382 to 128, which wraps to 126 down to -128. Longer lists take 0 and keep
        // their order through AddTail.
        node->ln_Pri = count <= 255 ? static_cast<int8_t>(static_cast<uint8_t>(count - i + 127)) : 0;
    }
    NewList(list);
    for (int32_t i = 0; i < count; i++) {
        if (count <= 255)
            Enqueue(list, &block->lvm_Nodes[i]);
        else
            AddTail(list, &block->lvm_Nodes[i]);
    }
}

int ModifyListView(struct Gadget *gadget, struct Window *window, struct List *list,
                   struct Gadget *showSelected)
{
    const TagItem tags[] = {
        { GTLV_Labels, reinterpret_cast<uintptr_t>(list) },
        { GTLV_ShowSelected, reinterpret_cast<uintptr_t>(showSelected) },
        { GTLV_Selected, 0 },
        { TAG_DONE, 0 },
    };
    return setListAttrs(gadget, window, tags);
}

int HideListFromView(struct Gadget *gadget, struct Window *window)
{
    // All bits set is the GadTools value that detaches the list, so its nodes can be changed
    // before ModifyListView attaches it again.
    const TagItem tags[] = {
        { GTLV_Labels, ~static_cast<uintptr_t>(0) },
        { TAG_DONE, 0 },
    };
    return setListAttrs(gadget, window, tags);
}

} // extern "C"
