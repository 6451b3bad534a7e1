/*
 * Turns keys, clicks, resizes and timeouts into messages on the windows' queues. WaitFor runs the
 * loop: it redraws, reads one event and dispatches it, until the awaited port has a message, which
 * TakeMessage then removes. Keys and clicks go to the top window, which need not be the one being
 * waited for. Modal boxes read through NextModalEvent instead, which shares the handling of
 * resizes and of the end of input but passes nothing to gadgets.
 */
#include "WindowCoreParts.h"

#include <algorithm>

namespace wincore {

using namespace core;

namespace {

// Focusing a text gadget also starts editing it, with the cursor at the end and any text selected.
// An index outside the list, such as -1, leaves nothing being edited.
void focusGadget(WindowRec *rec, int index)
{
    auto gadgets = gadgetsOf(rec->window);
    rec->focus = index;
    rec->editing = index >= 0 && index < static_cast<int>(gadgets.size()) && gadgets[index]->cls->editsText;
    if (rec->editing) {
        GadgetRec *g = gadgets[index];
        g->cursor = g->text.size();
        g->textSelected = !g->text.empty();
    }
}

// The gadgets in reading order, row by row and left to right as the window shows them (the
// order they were made in says nothing about where they stand).
std::vector<int> readingOrder(const std::vector<GadgetRec *> &gadgets)
{
    // Before the first layout all rectangles are empty and would compare equal, so the gadgets'
    // pixel edges decide the order instead.
    bool laidOut = false;
    for (const GadgetRec *g : gadgets)
        laidOut = laidOut || g->rect.cols > 0;
    std::vector<int> order(gadgets.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = static_cast<int>(i);
    auto place = [&](int i) {
        const GadgetRec *g = gadgets[static_cast<size_t>(i)];
        if (laidOut)
            return std::make_pair(g->rect.row, g->rect.col);
        return g->gadget ? std::make_pair<int, int>(g->gadget->TopEdge, g->gadget->LeftEdge) : std::make_pair(0, 0);
    };
    // Pairs compare by row first, then column; the stable sort keeps gadgets at the same place in
    // their list order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });
    return order;
}

void moveFocus(WindowRec *rec, int step)
{
    auto gadgets = gadgetsOf(rec->window);
    const int n = static_cast<int>(gadgets.size());
    if (n == 0)
        return;
    const std::vector<int> order = readingOrder(gadgets);
    // Stays -1 when nothing has the focus; the search then starts at the first gadget going
    // forwards, or at the last going backwards.
    int at = -1;
    for (int k = 0; k < n; k++)
        if (order[static_cast<size_t>(k)] == rec->focus)
            at = k;
    // Wraps at both ends: with 4 gadgets, going forwards from 3 gives (3 + 1 + 4) % 4 = 0. After n
    // tries without an enabled, focusable gadget the focus stays as it was.
    for (int tries = 0; tries < n; tries++) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        const int index = order[static_cast<size_t>(at)];
        if (gadgets[static_cast<size_t>(index)]->cls->focusable && !gadgets[static_cast<size_t>(index)]->disabled) {
            focusGadget(rec, index);
            return;
        }
    }
}

// Posts the press before the release, so a gadget that replies with both has them queued in that
// order.
void apply(WindowRec *rec, GadgetRec *g, const GadgetReply &reply)
{
    if (reply.down)
        post(rec, IDCMP_GADGETDOWN, reply.code, g->gadget);
    if (reply.up)
        post(rec, IDCMP_GADGETUP, reply.code, g->gadget);
    if (reply.endEdit)
        rec->editing = false;
}

// Keys are offered in turn to the field being edited, to focus movement, to the focused gadget,
// and last to the program as a plain key.
void handleKey(WindowRec *rec, int key)
{
    auto gadgets = gadgetsOf(rec->window);
    GadgetRec *g = rec->focus >= 0 && rec->focus < static_cast<int>(gadgets.size()) ? gadgets[rec->focus] : nullptr;
    if (g && rec->editing) {
        if (key == KEY_CODE_TAB || key == KEY_CODE_BACKTAB) {
            // Cleared before moveFocus, which sets it again if the next gadget is a text field.
            // The message carries the Tab code for both directions.
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, KEY_CODE_TAB, g->gadget);
            moveFocus(rec, key == KEY_CODE_TAB ? 1 : -1);
            return;
        }
        // Both keys end the edit with the same message and leave the focus on the gadget; Escape
        // does not restore the earlier text.
        if (key == KEY_CODE_ENTER || key == KEY_CODE_ESC) {
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, 0, g->gadget);
            return;
        }
        GadgetReply reply;
        if (g->cls->key)
            g->cls->key(*g, key, reply);
        apply(rec, g, reply);
        return;
    }
    if (key == KEY_CODE_TAB || key == KEY_CODE_BACKTAB) {
        moveFocus(rec, key == KEY_CODE_TAB ? 1 : -1);
        return;
    }
    if (g && !g->disabled) {
        if (g->cls->editsText && key == KEY_CODE_ENTER) {
            focusGadget(rec, rec->focus);
            return;
        }
        // A text field that has the focus but is not being edited takes no other keys, so letters
        // fall through and reach the program as plain keys.
        if (!g->cls->editsText && g->cls->key) {
            GadgetReply reply;
            g->cls->key(*g, key, reply);
            apply(rec, g, reply);
            if (reply.handled)
                return;
        }
    }
    if (key == KEY_CODE_ESC && g) {
        rec->focus = -1;                       // Escape first leaves the gadget, then is a key
        rec->editing = false;
        return;
    }
    // Codes of 256 and above that nothing used are dropped here.
    if (key >= 0 && key < 256)
        post(rec, IDCMP_VANILLAKEY, static_cast<uint16_t>(key), nullptr);
}

void handleClick(WindowRec *rec, int col, int row)
{
    auto gadgets = gadgetsOf(rec->window);
    // The reverse of the pixel-to-cell conversion, aimed at the middle of the cell: with cells 8
    // wide and no shift, the third column after the window's left edge gives 3 * 8 + 4 = 28.
    const int mouseX = (col - rec->cells.col - rec->shift) * CELL_WIDTH + CELL_WIDTH / 2;
    const int mouseY = (row - rec->cells.row) * CELL_HEIGHT + CELL_HEIGHT / 2;
    GadgetRec *current = rec->focus >= 0 && rec->focus < static_cast<int>(gadgets.size()) ? gadgets[rec->focus] : nullptr;
    for (size_t i = 0; i < gadgets.size(); i++) {
        GadgetRec *g = gadgets[i];
        // A disabled or unfocusable gadget does not stop the search, so a click on it can end up
        // as a plain mouse click.
        if (!g->rect.contains(col, row) || g->disabled || !g->cls->focusable)
            continue;
        // The field left behind reports its release before the clicked gadget posts anything, so
        // the program sees the finished text first.
        if (current && rec->editing && current != g) {
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, 0, current->gadget);
        }
        // A click in the field already being edited must not refocus it, as that would select the
        // whole text and move the cursor to the end.
        if (!(current == g && rec->editing))
            focusGadget(rec, static_cast<int>(i));
        GadgetReply reply;
        if (g->cls->click)
            g->cls->click(*g, col - g->rect.col, row - g->rect.row, reply);
        apply(rec, g, reply);
        return;
    }
    if (current && rec->editing) {
        rec->editing = false;
        post(rec, IDCMP_GADGETUP, 0, current->gadget);
    }
    // One click event stands for press and release, so both are posted together. The cell is not
    // checked against the window, so the position may lie outside it.
    post(rec, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr, mouseX, mouseY);
    post(rec, IDCMP_MOUSEBUTTONS, SELECTUP, nullptr, mouseX, mouseY);
}

void requestRefresh()
{
    for (WindowRec *rec : windows) {
        // While refreshPending is set, further resizes add no second refresh message.
        if (!rec->refreshPending && (rec->window->IDCMPFlags & IDCMP_REFRESHWINDOW)) {
            rec->refreshPending = true;
            post(rec, IDCMP_REFRESHWINDOW, 0, nullptr);
        }
    }
}

void applySize(int cols, int rows)
{
    // Comes before the loop, which reads the screen's new size. With a backdrop the pixel geometry
    // is left alone.
    if (!backdrop)
        ApplyCellGeometry(cols, rows);
    for (WindowRec *rec : windows) {
        // Windows keep their place against the middle of a screen that changed size.
        if (Screen *s = rec->window->WScreen) {
            // On a screen 640 wide, a window 400 wide with offsetX -8 gets LeftEdge 120 - 8 = 112.
            rec->window->LeftEdge = static_cast<int16_t>((s->Width - rec->window->Width) / 2 + rec->offsetX);
            rec->window->TopEdge = static_cast<int16_t>((s->Height - rec->window->Height) / 2 + rec->offsetY);
        }
    }
    requestRefresh();
}

} // namespace

InputEvent NextModalEvent()
{
    // Once input has ended, each call reports the same end again without asking the back end, so
    // nested modal loops all finish.
    if (inputEnd != INPUT_GOING) {
        InputEvent end;
        end.type = InputEvent::END;
        end.end = inputEnd;
        return end;
    }
    InputEvent event = CurrentBackend().next(-1);
    if (event.type == InputEvent::CLICK && event.button != 1)
        event.type = InputEvent::NONE;         // the boxes have no menus
    if (event.type == InputEvent::KEY && event.key == KEY_CODE_CTRL_C) {
        event.type = InputEvent::END;
        event.end = INPUT_INTERRUPTED;
    }
    if (event.type == InputEvent::END)
        RecordEnd(event.end);
    else if (event.type == InputEvent::RESIZE)
        applySize(event.col, event.row);
    return event;
}

void FocusFirst(Window *window)
{
    if (WindowRec *rec = recordOf(window)) {
        // With no focus set, moveFocus starts at the first gadget in reading order. It also starts
        // editing a text field, hence the reset after it; the text stays marked as selected.
        rec->focus = -1;
        moveFocus(rec, 1);
        rec->editing = false;
    }
}

MsgPort *WaitFor(MsgPort *port)
{
    if (!port || !port->owner)
        return nullptr;
    WindowRec *rec = port->owner;
    for (;;) {
        // Checked before the end of input, so messages already queued are still delivered after
        // it.
        if (!rec->queue.empty())
            return port;
        if (inputEnd != INPUT_GOING)
            return nullptr;
        Present();
        const bool ticks = rec->window->IDCMPFlags & IDCMP_INTUITICKS;
        // A window that wants ticks waits at most 100 ms, and a wait that brings no event becomes
        // the tick; others wait without limit.
        InputEvent event = CurrentBackend().next(ticks ? 100 : -1);
        if (event.type == InputEvent::KEY && event.key == KEY_CODE_CTRL_C) {
            event.type = InputEvent::END;
            event.end = INPUT_INTERRUPTED;
        }
        switch (event.type) {
        case InputEvent::END:
            RecordEnd(event.end);
            return nullptr;
        case InputEvent::RESIZE:
            applySize(event.col, event.row);
            break;
        case InputEvent::NONE:
            // At most one tick is queued at a time; TakeMessage clears the mark, so a slow program
            // does not collect a backlog.
            if (ticks && !rec->tickPending) {
                post(rec, IDCMP_INTUITICKS, 0, nullptr);
                rec->tickPending = true;
            }
            break;
        case InputEvent::KEY:
            if (WindowRec *top = topRecord(); top && top->fits && !top->asleep) {
                // These windows have no menu command keys: what the terminal reports as Alt
                // with a key is Escape and that key arriving together (typed fast, pasted).
                if (event.key & KEY_CODE_ALT) {
                    // Escape may end an edit or drop the focus, and the second key is then handled
                    // in that new state.
                    handleKey(top, KEY_CODE_ESC);
                    handleKey(top, event.key & ~KEY_CODE_ALT);
                } else {
                    handleKey(top, event.key);
                }
            }
            break;
        case InputEvent::CLICK:
            if (WindowRec *top = topRecord(); top && top->fits && !top->asleep && event.button == 1)
                handleClick(top, event.col, event.row);
            break;
        }
    }
}

IntuiMessage *TakeMessage(MsgPort *port)
{
    if (!port || !port->owner || port->owner->queue.empty())
        return nullptr;
    // The message leaves the queue without being freed; the caller holds the pointer from here on.
    IntuiMessage *m = port->owner->queue.front();
    port->owner->queue.pop_front();
    if (m->Class == IDCMP_INTUITICKS)
        port->owner->tickPending = false;
    return m;
}

} // namespace wincore
