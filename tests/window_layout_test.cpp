// The two windows of the tool set as the terminal lays them out: gleanor's project window and
// the front end's window, on a terminal of 80 x 24 and on a large one. Nothing may cover
// anything else (a bevel box's frame included), and every label, caption and text is shown
// whole where the layout puts it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GTBProject.h"
#include "GleanorTestSupport.h"
#include "Morphane.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Window.h"
#include "WindowCore.h"

using wincore::LaidOut;
using wincore::Rect;

namespace {

// The line index is the screen row, which layoutFaults and the tests rely on when they look up a
// rectangle's row. A newline at the very end of the text adds no empty last line.
std::vector<std::string> screenLines()
{
    std::vector<std::string> lines;
    std::istringstream in(LastScreenText());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Names an item in a failure message, in a form such as: gadget "ASL" at 70,2 7x1, with the column
// before the row and the width before the height.
std::string describe(const LaidOut &item)
{
    // Indexed by item.kind, so the order of these words must stay that of the kinds in LaidOut.
    static const char *const kinds[] = { "gadget", "label", "box", "text" };
    std::ostringstream out;
    out << kinds[item.kind] << " \"" << item.text << "\" at " << item.rect.col << "," << item.rect.row << " "
        << item.rect.cols << "x" << item.rect.rows;
    return out.str();
}

// A bevel box's frame as four one-cell-thick sides.
std::vector<Rect> sidesOf(const Rect &r)
{
    // A box at 2,3 of 10 x 4 gives rows 3 and 6 and columns 2 and 11. The sides share their corner
    // cells, which does no harm because they are tested for overlap and not counted.
    return { Rect{ r.col, r.row, r.cols, 1 }, Rect{ r.col, r.row + r.rows - 1, r.cols, 1 },
             Rect{ r.col, r.row, 1, r.rows }, Rect{ r.col + r.cols - 1, r.row, 1, r.rows } };
}

// Every fault of the window's layout, in words.
std::vector<std::string> layoutFaults(const std::vector<LaidOut> &items, const std::vector<std::string> &screen)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < items.size(); i++) {
        const LaidOut &a = items[i];
        // Starting at i + 1 compares a pair once and keeps an item from being compared with
        // itself.
        for (size_t j = i + 1; j < items.size(); j++) {
            const LaidOut &b = items[j];
            bool meet = false;
            // A box counts as its frame alone, so a gadget or another box lying wholly inside it
            // is no fault, while one that touches a side is. Items that are not boxes are compared
            // by their whole rectangles.
            if (a.kind == LaidOut::BOX || b.kind == LaidOut::BOX) {
                const LaidOut &box = a.kind == LaidOut::BOX ? a : b;
                const LaidOut &other = a.kind == LaidOut::BOX ? b : a;
                const std::vector<Rect> others = other.kind == LaidOut::BOX ? sidesOf(other.rect)
                                                                            : std::vector<Rect>{ other.rect };
                for (const Rect &side : sidesOf(box.rect))
                    for (const Rect &o : others)
                        meet = meet || side.overlaps(o);
            } else {
                meet = a.rect.overlaps(b.rect);
            }
            if (meet)
                faults.push_back(describe(a) + " meets " + describe(b));
        }
        // Words are shown whole where they are laid out.
        std::string words = a.text;
        // A gadget whose text also appears as a label is checked through that label's own entry.
        // One without a label, such as a button, must show its caption in its own cells.
        if (a.kind == LaidOut::GADGET) {
            bool labelled = false;
            for (const LaidOut &o : items)
                labelled = labelled || (o.kind == LaidOut::LABEL && o.text == a.text);
            if (labelled)
                continue;                              // shown by its label
        } else if (a.kind == LaidOut::BOX) {
            // The frame was dealt with in the pairs above, and a box has no words of its own to
            // look for.
            continue;
        }
        const Rect &r = a.rect;
        // An item that lies off the screen gets an empty row, so its words are not found and it is
        // reported instead of being read out of bounds. Just the first row of the rectangle is
        // searched.
        const std::string row = r.row >= 0 && r.row < static_cast<int>(screen.size()) ? screen[static_cast<size_t>(r.row)] : "";
        // substr stops at the end of the row, so words that run over the right edge come back
        // shortened and fail the search below.
        const std::string cells = r.col >= 0 && r.col < static_cast<int>(row.size()) ? row.substr(static_cast<size_t>(r.col), static_cast<size_t>(r.cols)) : "";
        if (cells.find(words) == std::string::npos)
            faults.push_back(describe(a) + " shows \"" + cells + "\"");
    }
    return faults;
}

enum Which { PROJECT_WINDOW, FRONT_END };

class WindowLayout : public testing::Test {
protected:
    gleanortest::TempDir dir;
    // Borrowed from the test that sets it: the list and its nodes must outlive the call to show().
    List *toolList = nullptr;                  // the front end's tool types, when given

    // Shows the window on a screen of cols x rows after the input queued so far, and gives
    // how it was laid out the last time it was shown.
    std::vector<LaidOut> show(Which window, int cols, int rows)
    {
        // The size has to be set before the window opens, since the first layout is made from it.
        SetHeadlessScreenSize(cols, rows);
        if (window == PROJECT_WINDOW) {
            GTBProject::ProjectInfo info;
            GTBProject::LoadDefaultSettings(info.presets);
            StringNCopy(info.presets.DefAuthorName, "Ann Example", 512);
            info.interactive = true;
            // Queued behind what the test has queued already, so that a resize, for instance,
            // comes before this key.
            QueueKey('d');
            EXPECT_EQ(GTBProject::getProjectInfo(info, "Dialog", (dir.path + "/layout.gui").c_str()), 0);
            output::DiscardAll();
            return wincore::LastLayout();
        }
        EXPECT_EQ(Morphane::SetupProgram(), 0);
        if (toolList) {
            // The list travels as an integer in the tag's data, and TAG_DONE ends the tag list.
            const TagItem labels[] = { { GTLV_Labels, reinterpret_cast<uintptr_t>(toolList) }, { TAG_DONE, 0 } };
            GT_SetGadgetAttrsA(Morphane::PSGadgets[Morphane::ToolsLV], Morphane::PSWnd, nullptr, labels);
        }
        if (QueuedMessages() == 0)
            ScreenText();
        Morphane::HandlePSIDCMP();
        // The layout is copied while the window is still open, before ShutdownProgram() takes it
        // down.
        std::vector<LaidOut> items = wincore::LastLayout();
        Morphane::ShutdownProgram();
        return items;
    }

    void TearDown() override
    {
        // The headless terminal and the collected output are shared by the whole process, so what
        // one test leaves must not reach the next.
        output::DiscardAll();
        ResetHeadless();
    }
};

TEST_F(WindowLayout, BothWindowsFitWithNothingCoveredAndEveryLabelWhole)
{
    const struct {
        Which window;
        int cols, rows;
    } cases[] = {
        { PROJECT_WINDOW, 80, 24 }, { PROJECT_WINDOW, 200, 60 },
        { FRONT_END, 80, 24 }, { FRONT_END, 200, 60 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.window == PROJECT_WINDOW ? "project window at " : "front end at ") + std::to_string(c.cols) +
                     " x " + std::to_string(c.rows));
        // Clears what the previous case left. It has to come before show(), which sets the screen
        // size.
        ResetHeadless();
        const std::vector<LaidOut> items = show(c.window, c.cols, c.rows);
        const std::vector<std::string> screen = screenLines();
        std::string shown;
        // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // becomes empty. Other lines lose their trailing blanks.
        for (const std::string &line : screen)
            shown += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
        SCOPED_TRACE(shown);
        int gadgets = 0, boxes = 0;
        for (const LaidOut &item : items) {
            gadgets += item.kind == LaidOut::GADGET;
            boxes += item.kind == LaidOut::BOX;
        }
        // The counts keep the fault check honest: an empty layout would have no faults either.
        EXPECT_EQ(gadgets, c.window == PROJECT_WINDOW ? 12 : 15);
        EXPECT_EQ(boxes, c.window == PROJECT_WINDOW ? 1 : 2);
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the faults themselves.
        EXPECT_EQ(layoutFaults(items, screen), std::vector<std::string>{});
    }
}

// The gadget of the last layout drawn with the focus: reversed cells, or the text cursor.
std::string focusedGadget(const std::vector<LaidOut> &items)
{
    // The canvas is the one last drawn, so items must come from the same showing. The first gadget
    // in layout order that holds the cursor or a reversed cell wins, and an empty string means
    // that none has the focus.
    const wincore::Canvas &canvas = wincore::HeadlessLastCanvas();
    for (const LaidOut &item : items) {
        if (item.kind != LaidOut::GADGET)
            continue;
        const Rect &r = item.rect;
        if (r.contains(canvas.cursorCol, canvas.cursorRow))
            return item.text;
        // Cells are stored row by row: on a canvas 80 wide, column 5 of row 2 is cell 165.
        for (int row = r.row; row < r.row + r.rows; row++)
            for (int col = r.col; col < r.col + r.cols; col++)
                if (canvas.cells[static_cast<size_t>(row) * canvas.cols + col].attr & wincore::AT_REVERSE)
                    return item.text;
    }
    return "";
}

TEST_F(WindowLayout, FrontEndTabGoesInReadingOrder)
{
    // Fifteen gadgets and then the first one again, so the sixteenth Tab proves that the focus
    // wraps round. The two ASL buttons share a caption and are told apart here by their place in
    // the order alone.
    const std::vector<std::string> expected = {
        "Source File:", "ASL", "Save to File:", "ASL", "Program ToolTypes:", "Make Project", "Output C Source",
        "Edit Output", "Generate SMakeFile", "Edit MakeFile", "View Output", "Generate Locale", "Edit Locale",
        "Exit Program", "Output Dravik Source", "Source File:",
    };
    std::vector<std::string> order;
    // The window is started afresh for each count of Tabs, because the canvas tells just where the
    // focus was at the last drawing. One Tab gives the first entry, two give the second, and so
    // on.
    for (size_t tabs = 1; tabs <= expected.size(); tabs++) {
        ResetHeadless();
        for (size_t k = 0; k < tabs; k++)
            QueueKey(KEY_CODE_TAB);
        order.push_back(focusedGadget(show(FRONT_END, 80, 24)));
    }
    EXPECT_EQ(order, expected);
}

// Buttons of one column are drawn alike: the same cells across, each caption centred in its
// brackets, and where there is room a blank on either side, so the captions start together.
TEST_F(WindowLayout, FrontEndButtonsOfAColumnAreAlike)
{
    const std::vector<std::vector<std::string>> columns = {
        { "Make Project", "Edit Output", "View Output" }, { "Edit MakeFile", "Edit Locale" }, { "ASL", "ASL" },
    };
    for (int size : { 80, 200 }) {
        SCOPED_TRACE(size);
        ResetHeadless();
        // The height follows from the width: 80 gives 24 rows and 200 gives 60.
        const std::vector<LaidOut> items = show(FRONT_END, size, size * 3 / 10);
        const std::vector<std::string> screen = screenLines();
        for (const std::vector<std::string> &column : columns) {
            std::vector<Rect> cells;
            for (const std::string &caption : column) {
                for (const LaidOut &item : items) {
                    if (item.kind != LaidOut::GADGET || item.text != caption)
                        continue;
                    // The first ASL is found for both entries of the column. On the second search
                    // a button in the same row as the one already kept is passed over, which leads
                    // to the ASL in another row.
                    if (cells.size() == 1 && caption == "ASL" && item.rect.row == cells[0].row)
                        continue;                  // the second ASL button, the one below
                    cells.push_back(item.rect);
                    break;
                }
            }
            // Must stop the test on failure, since the loop below indexes cells by the captions of
            // the column.
            ASSERT_EQ(cells.size(), column.size());
            for (size_t i = 0; i < column.size(); i++) {
                SCOPED_TRACE(column[i]);
                EXPECT_EQ(cells[i].col, cells[0].col);
                EXPECT_EQ(cells[i].cols, cells[0].cols);
                const std::string &row = screen[static_cast<size_t>(cells[i].row)];
                const int length = static_cast<int>(column[i].size());
                // One cell for the bracket, then half of the spare cells between the brackets,
                // rounded down. In 16 cells "Make Project" (12 letters) has 2 spare and "View
                // Output" (11) has 3; both halves are 1, so both start at column 2 of the button.
                const int start = cells[i].col + 1 + (cells[i].cols - 2 - length) / 2;
                EXPECT_EQ(row.substr(static_cast<size_t>(cells[i].col), 1), "[") << row;
                EXPECT_EQ(row.substr(static_cast<size_t>(cells[i].col + cells[i].cols - 1), 1), "]") << row;
                EXPECT_EQ(row.substr(static_cast<size_t>(start), column[i].size()), column[i]) << row;
                // "Edit MakeFile" has 13 letters and "Edit Locale" 11, so centring sets their
                // starts one cell apart at whatever width. They cannot both start at column 2 as
                // the other columns do.
                if (column[0] != "Edit MakeFile") {
                    EXPECT_EQ(start, cells[i].col + 2) << row;   // a blank either side
                }
            }
        }
    }
}

// The tool types' list has its four sides clear of the boxes below it; it shows seven of nine
// tool types, and its arrow keys and a click on its scroll bar move them.
TEST_F(WindowLayout, FrontEndToolTypesListIsFramedAndScrolls)
{
    List tools;
    NewList(&tools);
    std::vector<std::string> names;
    std::vector<Node> nodes(9);
    for (int i = 0; i < 9; i++)
        names.push_back("TOOL" + std::to_string(i) + "=value");
    // The nodes point into the strings, so the strings are all in place first: a growing vector
    // may move them. The nodes were made at full size for the same reason, as the list links them
    // by address.
    for (int i = 0; i < 9; i++) {
        nodes[static_cast<size_t>(i)].ln_Name = &names[static_cast<size_t>(i)][0];
        AddTail(&tools, &nodes[static_cast<size_t>(i)]);
    }
    toolList = &tools;
    // With seven of nine rows shown, the top row can be 0 to 2. Two Downs reach 2, End followed by
    // Up gives 1, and the click has to bring it to 2.
    const struct {
        std::vector<int> keys;
        bool clickBar;
        const char *first, *last;
    } cases[] = {
        { {}, false, "TOOL0=", "TOOL6=" },
        { { KEY_CODE_DOWN, KEY_CODE_DOWN }, false, "TOOL2=", "TOOL8=" },
        { { KEY_CODE_END, KEY_CODE_UP }, false, "TOOL1=", "TOOL7=" },
        { {}, true, "TOOL2=", "TOOL8=" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        ResetHeadless();
        // Where the list lies, from a first showing.
        Rect list;
        for (const LaidOut &item : show(FRONT_END, 80, 24))
            if (item.kind == LaidOut::GADGET && item.text == "Program ToolTypes:")
                list = item.rect;
        // Two rows go to the frame, so at least one must remain for text.
        ASSERT_GE(list.rows, 3);
        ResetHeadless();
        // The list is the fifth stop in the Tab order. A case without keys needs no focus.
        for (int tab = 0; tab < 5 && !c.keys.empty(); tab++)
            QueueKey(KEY_CODE_TAB);
        for (int key : c.keys)
            QueueKey(key);
        // The right side of the frame, one row above the lower corner: the lower end of the scroll
        // bar.
        if (c.clickBar)
            QueueClick(list.col + list.cols - 1, list.row + list.rows - 2);
        const std::vector<LaidOut> items = show(FRONT_END, 80, 24);
        const std::vector<std::string> screen = screenLines();
        const wincore::Canvas &canvas = wincore::HeadlessLastCanvas();
        auto at = [&canvas](int col, int row) { return canvas.cells[static_cast<size_t>(row) * canvas.cols + col].ch; };
        const int right = list.col + list.cols - 1, bottom = list.row + list.rows - 1;
        EXPECT_EQ(at(list.col, list.row), wincore::LC_UL);
        EXPECT_EQ(at(right, list.row), wincore::LC_UR);
        EXPECT_EQ(at(list.col, bottom), wincore::LC_LL);
        EXPECT_EQ(at(right, bottom), wincore::LC_LR);
        // Stricter than layoutFaults: the whole area of a box, not just its frame, must stay off
        // the list.
        for (const LaidOut &item : items) {
            if (item.kind == LaidOut::BOX) {
                EXPECT_FALSE(item.rect.overlaps(list)) << describe(item);
            }
        }
        // The text starts one cell in from the frame on both axes, so a frame drawn over it, or an
        // indent, would fail the comparison of positions.
        const std::string &firstRow = screen[static_cast<size_t>(list.row + 1)];
        const std::string &lastRow = screen[static_cast<size_t>(bottom - 1)];
        EXPECT_EQ(firstRow.find(c.first), static_cast<size_t>(list.col + 1)) << firstRow;
        EXPECT_EQ(lastRow.find(c.last), static_cast<size_t>(list.col + 1)) << lastRow;
    }
    // The list and nodes are locals of this test, so the fixture lets go of them before they end.
    toolList = nullptr;
}

// A terminal that changes size shows the window where a fresh start at the new size would.
TEST_F(WindowLayout, AResizedWindowSitsWhereAFreshStartPutsIt)
{
    // Growing, shrinking, odd sizes, and a start on a terminal smaller than 80 x 24.
    const struct {
        int fromCols, fromRows, toCols, toRows;
    } sizes[] = { { 80, 24, 200, 60 }, { 200, 60, 80, 24 }, { 81, 25, 123, 41 }, { 60, 20, 80, 24 } };
    for (Which window : { PROJECT_WINDOW, FRONT_END }) {
        for (const auto &s : sizes) {
            SCOPED_TRACE(std::string(window == PROJECT_WINDOW ? "project window " : "front end ") +
                         std::to_string(s.fromCols) + "x" + std::to_string(s.fromRows) + " to " +
                         std::to_string(s.toCols) + "x" + std::to_string(s.toRows));
            ResetHeadless();
            const std::vector<LaidOut> fresh = show(window, s.toCols, s.toRows);
            ResetHeadless();
            // Queued before the window opens at the old size, so it is laid out there first and
            // has to move when the resize is read.
            QueueResize(s.toCols, s.toRows);
            const std::vector<LaidOut> resized = show(window, s.fromCols, s.fromRows);
            // The items are compared pair by pair, so the counts must agree first, and an empty
            // layout must not pass for a match.
            ASSERT_EQ(resized.size(), fresh.size());
            ASSERT_FALSE(fresh.empty());
            for (size_t i = 0; i < fresh.size(); i++) {
                EXPECT_EQ(resized[i].rect.col, fresh[i].rect.col) << describe(fresh[i]);
                EXPECT_EQ(resized[i].rect.row, fresh[i].rect.row) << describe(fresh[i]);
            }
        }
    }
}

} // namespace
