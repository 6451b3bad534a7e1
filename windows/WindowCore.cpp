/*
 * Keeps the state the window system shares: the stack of open windows, the back end in use and the
 * reason input ended. Opening a window pushes a record that carries its message port, queue and
 * drawing operations, and closing it destroys that record. Other functions look the record up by
 * window and mostly do nothing when there is none.
 */
#include "WindowCoreParts.h"

#include <algorithm>

namespace wincore {
namespace core {

HeadlessBackend headless;
// Null while the headless back end is in use.
Backend *terminal = nullptr;
InputEnd inputEnd = INPUT_GOING;
const Backdrop *backdrop = nullptr;
// Bottom to top: the last record is the top window.
std::vector<WindowRec *> windows;

WindowRec *recordOf(Window *window)
{
    for (WindowRec *rec : windows)
        if (rec->window == window)
            return rec;
    return nullptr;
}

WindowRec *topRecord() { return windows.empty() ? nullptr : windows.back(); }

std::vector<GadgetRec *> gadgetsOf(Window *window)
{
    std::vector<GadgetRec *> out;
    for (Gadget *g = window ? window->FirstGadget : nullptr; g; g = g->NextGadget)
        if (GadgetRec *rec = RecordOf(g))
            out.push_back(rec);
    return out;
}

// Drops classes the window's IDCMP mask doesn't ask for. Queued messages belong to the record, and
// closing the window deletes those still waiting.
void post(WindowRec *rec, uint32_t cls, uint16_t code, void *address, int mouseX, int mouseY)
{
    if (!rec || !(rec->window->IDCMPFlags & cls))
        return;
    auto *message = new IntuiMessage{};
    message->Class = cls;
    message->Code = code;
    message->IAddress = address;
    message->MouseX = static_cast<int16_t>(mouseX);
    message->MouseY = static_cast<int16_t>(mouseY);
    message->IDCMPWindow = rec->window;
    rec->queue.push_back(message);
}

} // namespace core

using namespace core;

Backend &CurrentBackend() { return terminal ? *terminal : static_cast<Backend &>(headless); }

// Takes ownership of backend and deletes the previous one; null returns to the headless back end.
void SetTerminalBackend(Backend *backend)
{
    delete terminal;
    terminal = backend;
}

bool ModalInput() { return terminal != nullptr || !headless.events.empty(); }

void SetBackdrop(const Backdrop *b) { backdrop = b; }

void RecordEnd(InputEnd end)
{
    // The first reason stands until HeadlessClear resets it.
    if (inputEnd == INPUT_GOING)
        inputEnd = end;
}

void ScreenCells(int &cols, int &rows) { CurrentBackend().size(cols, rows); }

// ---- Window services that need the window system -------------------------------------------

void HeadlessQueue(const InputEvent &event) { headless.events.push_back(event); }
void HeadlessClear()
{
    headless.events.clear();
    headless.cols = 80;
    headless.rows = 24;
    headless.last.reset(0, 0);
    inputEnd = INPUT_GOING;
}
void HeadlessSize(int cols, int rows)
{
    headless.cols = cols;
    headless.rows = rows;
}
std::string HeadlessLastText() { return headless.last.asText(); }
const Canvas &HeadlessLastCanvas() { return headless.last; }

std::string HeadlessText()
{
    Present();
    return headless.last.asText();
}

void RetainOp(Window *window, DrawKind kind, int x, int y, int w, int h, int pen, const char *text)
{
    WindowRec *rec = recordOf(window);
    if (!rec)
        return;
    // Built before the pen moves, so a line keeps its start: a move to 10,10 and a line to 50,10
    // store both points, and the next line starts at 50,10.
    RetainedOp op{ kind, rec->penX, rec->penY, x, y, w, h, pen, text ? text : "" };
    if (kind == DRAW_MOVE) {
        rec->penX = x;
        rec->penY = y;
        return;
    }
    if (kind == DRAW_LINE) {
        rec->penX = x;
        rec->penY = y;
    }
    // Repainting the same content adds nothing to the list. The pen has already moved by now, so
    // later lines still join up.
    if (std::find(rec->ops.begin(), rec->ops.end(), op) != rec->ops.end())
        return;
    if (rec->ops.size() >= 4096)
        rec->ops.erase(rec->ops.begin());
    rec->ops.push_back(op);
}

Window *OpenWindowRecord(Window *window)
{
    auto *rec = new WindowRec{};
    rec->window = window;
    rec->port.owner = rec;
    window->UserPort = &rec->port;
    if (const Screen *s = window->WScreen) {
        // Stores the distance from the centred position: a 400 pixel wide window at left edge 150
        // on a 640 pixel screen gives 150 - 120 = 30.
        rec->offsetX = window->LeftEdge - (s->Width - window->Width) / 2;
        rec->offsetY = window->TopEdge - (s->Height - window->Height) / 2;
    }
    windows.push_back(rec);
    return window;
}

void CloseWindowRecord(Window *window)
{
    WindowRec *rec = recordOf(window);
    if (!rec)
        return;
    for (IntuiMessage *m : rec->queue)
        delete m;
    // The record leaves the stack before the redraw below. The Window itself is not freed here,
    // but its port lived in the record, so UserPort must be cleared.
    windows.erase(std::find(windows.begin(), windows.end(), rec));
    delete rec;
    window->UserPort = nullptr;
    if (terminal)
        Present();
}

Window *TopWindow() { return windows.empty() ? nullptr : windows.back()->window; }

void SetWindowAsleep(Window *window, bool asleep)
{
    if (WindowRec *rec = recordOf(window))
        rec->asleep = asleep;
}

void RefreshGadgets(Window *) {}

void BeginRefresh(Window *window)
{
    if (WindowRec *rec = recordOf(window))
        rec->refreshPending = false;
}

InputEnd CurrentInputEnd() { return inputEnd; }

void PostToWindow(Window *window, uint32_t cls, uint16_t code, void *address)
{
    post(recordOf(window), cls, code, address);
}

} // namespace wincore
