// What the runtime does with each GadTools gadget kind, as one table of operations per kind:
// its tags (the state), its pixels in the picture, its cells in the text view, what a click or
// a key sends. The rest of the runtime asks the table, so a new kind is one entry in Kinds.cpp.
#pragma once

#include "RuntimeState.h"

#include <string>

namespace rt {

struct Picture;
struct Grid;

struct GadgetKind {
    // Where the label goes when the program gives no PLACETEXT_ flag.
    uint32_t labelPlace;
    // Whether the user can work it (the display kinds only show a value).
    bool interactive;
    // A label inside the gadget is centred in the text view (the others start at its left).
    bool centresLabel;

    // The kind's own tags, when the gadget is made (creating) and when the program sets them.
    void (*applyTags)(GadgetState &g, const TagItem *tags, bool creating);

    // The gadget's pixels in the picture, without its label.
    void (*paint)(Picture &p, const GadgetState &g);
    // Its label in the picture when the kind places it its own way; null for the common places.
    void (*paintLabel)(Picture &p, const GadgetState &g);

    // The gadget's cells in the text view.
    void (*drawCells)(Grid &grid, const GadgetState &g);
    // The cells a click on the gadget hits, which labels keep out of.
    wincore::Rect (*hitCells)(const GadgetState &g);
    // The last column the gadget takes on its middle row, where a right label starts after.
    int (*lastCol)(const GadgetState &g);
    // The cells shown in reverse when it has the focus.
    void (*highlight)(Grid &grid, const GadgetState &g);

    // A click on the gadget, or a choice made for it ("" is a plain click); false with a
    // reason when the gadget cannot take it.
    bool (*click)(WindowState &window, GadgetState &g, const std::string &arg, std::string &error);
    // Text fields: whether the field takes character c after what was typed so far (null for
    // kinds that take no text: clicks and Enter on the others work them), and the value the
    // field holds once typing ends.
    bool (*accepts)(const std::string &typed, char c);
    std::string (*entered)(const std::string &typed);
    // A list: scrolls it by lines (held within the list); null for kinds without one.
    bool (*scroll)(GadgetState &g, long lines);
    // The bounds of a knob (sliders, scrollers); null for kinds without one.
    void (*knobRange)(const GadgetState &g, int32_t &low, int32_t &high);
    // The terminal: a click at cell (wc, wr) of the window as the argument of click(); false
    // when the click does nothing more (a list view's frame scrolls the list instead).
    bool (*cellClick)(GadgetState &g, int wc, int wr, std::string &arg);
    // The terminal: the argument an arrow key gives (step -1 or +1, upDown for Up and Down);
    // empty when the kind does not take that key.
    std::string (*arrowArg)(const GadgetState &g, int step, bool upDown);
    // The terminal: whether Up and Down work the gadget instead of moving the focus.
    bool (*runsDown)(const GadgetState &g);
};

// The table entry of a gadget's kind; a kind the runtime does not make has an entry that
// draws nothing and takes nothing.
const GadgetKind &KindOf(const GadgetState &g);

// Whether CreateGadget makes gadgets of this kind.
bool MakesKind(ULONG kind);

// What the table's operations use of the rest of the runtime.
bool PostMessage(WindowState &window, ULONG cls, UWORD code, APTR address);
std::string HandlerName(const void *function);

} // namespace rt
