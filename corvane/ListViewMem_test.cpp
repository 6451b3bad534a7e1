/*
 * Exercises the list-view slot memory, the linking of slots into a list and the attaching of lists
 * to gadgets, all on a headless screen. The fixture clears injected faults before and after a
 * test, so a forced failure does not reach the next one. Failures are provoked through allocation
 * and library faults, then judged by the return value, LVMError or the requester text. Blocks made
 * by Guarded_AllocLV are filled in by SetupList and must outlive the list that links their nodes.
 */
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ListViewMemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseLibs();
        ClearLibraryFaults();
        SetAllocationFailure(0);
        ResetHeadless();
        SetNotifyWindow(HeadlessWindow());
        testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStderr();
        SetAllocationFailure(0);
        ClearLibraryFaults();
    }
    // Emptying the recorded requesters first means that the single entry expected afterwards comes
    // from this report. The text returned depends on the LVMError left by the last allocation.
    static std::string reported()
    {
        ShownRequesters().clear();
        ReportAllocLVError();
        EXPECT_EQ(ShownRequesters().size(), 1u);
        EXPECT_EQ(ShownRequesters().back().title, "ERROR Report:");
        EXPECT_EQ(ShownRequesters().back().buttons, "OKAY");
        return ShownRequesters().back().text;
    }
    static std::vector<Node *> listed(const List &list)
    {
        std::vector<Node *> nodes;
        // The walk stops at a null ln_Succ. The size check in SetupListLinksSlotsInOrder therefore
        // relies on the last slot holding that null, with no end marker counted as a node.
        for (Node *n = list.lh_Head; n; n = n->ln_Succ)
            nodes.push_back(n);
        return nodes;
    }
};

TEST_F(ListViewMemTest, AllocationAndItsErrors)
{
    struct Case { int32_t count, size; } wrong[] = { { 0, 80 }, { 5, 0 }, { -1, 10 }, { 3, -2 } };
    for (const Case &c : wrong) {
        // Reset so that a 1 can only come from the call below and not from the previous row.
        LVMError = 0;
        EXPECT_EQ(Guarded_AllocLV(c.count, c.size), nullptr);
        EXPECT_EQ(LVMError, 1);
    }
    EXPECT_EQ(reported(), "Guarded_AllocLV() sizes < 1 (Wrong Size!)");

    ListViewMem *block = Guarded_AllocLV(4, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LVMError, 0);
    EXPECT_EQ(block->lvm_Count, 4);
    EXPECT_EQ(block->lvm_ElementSize, 16);
    for (int i = 0; i < 4 * 16; i++)
        EXPECT_EQ(block->lvm_NodeStrs[i], 0);
    EXPECT_EQ(reported(), "No Guarded_AllocLV() error found!");
    Guarded_FreeLV(block);
    Guarded_FreeLV(nullptr);

    // each of the three allocations failing; the sanitizer build sees that nothing leaks
    for (long nth = 1; nth <= 3; nth++) {
        // The three rounds hit the block, the node array and the text array in turn, so both
        // clean-up paths through Guarded_FreeLV run.
        SetAllocationFailure(nth);
        EXPECT_EQ(Guarded_AllocLV(4, 16), nullptr);
        EXPECT_EQ(LVMError, 2);
    }
    EXPECT_EQ(reported(), "Guarded_AllocLV() ran out of Memory!");
}

TEST_F(ListViewMemTest, SetupListLinksSlotsInOrder)
{
    // 255 and 256 sit on either side of the switch from Enqueue with priorities to AddTail with
    // priority 0.
    struct Case { int32_t count; } cases[] = { { 1 }, { 3 }, { 255 }, { 256 }, { 300 } };
    for (const Case &c : cases) {
        ListViewMem *block = Guarded_AllocLV(c.count, 8);
        ASSERT_NE(block, nullptr);
        List list;
        SetupList(&list, block);
        std::vector<Node *> nodes = listed(list);
        ASSERT_EQ(nodes.size(), static_cast<size_t>(c.count));
        for (int32_t i = 0; i < c.count; i++) {
            EXPECT_EQ(nodes[i], &block->lvm_Nodes[i]) << c.count << " slot " << i;
            EXPECT_EQ(nodes[i]->ln_Name, reinterpret_cast<char *>(block->lvm_NodeStrs + 8 * i));
            EXPECT_EQ(nodes[i]->ln_Type, 254);
            uint8_t pri = static_cast<uint8_t>(nodes[i]->ln_Pri);
            EXPECT_EQ(pri, c.count <= 255 ? static_cast<uint8_t>(c.count - i + 127) : 0);
        }
        EXPECT_EQ(list.lh_TailPred, &block->lvm_Nodes[c.count - 1]);
        Guarded_FreeLV(block);
    }
    ListViewMem *block = Guarded_AllocLV(3, 8);
    List list;
    SetupList(&list, block);
    // 3 - 0 + 127 is 130. ln_Pri is signed and holds this as -126, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<uint8_t>(block->lvm_Nodes[0].ln_Pri), 130);
    EXPECT_EQ(static_cast<uint8_t>(block->lvm_Nodes[1].ln_Pri), 129);
    EXPECT_EQ(static_cast<uint8_t>(block->lvm_Nodes[2].ln_Pri), 128);
    Guarded_FreeLV(block);
}

TEST_F(ListViewMemTest, AttachAndDetachAList)
{
    Gadget gadget = {};
    // A value other than 0, so the later check shows that attaching really resets the selection.
    gadget.Selected = 7;
    List list;
    NewList(&list);
    Gadget display = {};
    EXPECT_EQ(ModifyListView(&gadget, HeadlessWindow(), &list, &display), 0);
    EXPECT_EQ(gadget.Labels, &list);
    EXPECT_EQ(gadget.ShowSelected, reinterpret_cast<uintptr_t>(&display));
    EXPECT_EQ(gadget.Selected, 0);
    EXPECT_EQ(OpenLibrariesNow(), 0);

    EXPECT_EQ(HideListFromView(&gadget, HeadlessWindow()), 0);
    EXPECT_EQ(gadget.Labels, reinterpret_cast<List *>(~static_cast<uintptr_t>(0)));

    // With one library failing, both functions must pass on the open result, and nothing may stay
    // open afterwards.
    SetLibraryFault("graphics.library", LIBRARY_FAILS);
    EXPECT_EQ(ModifyListView(&gadget, HeadlessWindow(), &list, nullptr), -2);
    EXPECT_EQ(HideListFromView(&gadget, HeadlessWindow()), -2);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

} // namespace
