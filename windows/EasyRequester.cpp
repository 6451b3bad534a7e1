/*
 * Shows a modal box with a title, wrapped text and a row of buttons in character cells, and
 * returns the number of the chosen button. RunEasyRequester splits the button text once, then
 * repeats layout, Present and waiting for one event until a button is chosen or the input ends.
 * The EasyBox travels to drawEasy through the untyped data pointer. Layout must come before
 * drawing and click tests, as both use its rectangles.
 */
#include "WindowCoreParts.h"

#include <algorithm>
#include <cctype>

namespace wincore {

using namespace core;

namespace {

// buttonRects runs parallel to buttons and is rebuilt by layoutEasy; the drawing and the click
// loop index both with the same number.
struct EasyBox {
    std::string title;
    std::vector<std::vector<uint32_t>> lines;
    std::vector<std::string> buttons;
    int selected = 0;
    std::vector<Rect> buttonRects;
    Rect box;
};

void layoutEasy(EasyBox &e, const std::string &text)
{
    int scols, srows;
    ScreenCells(scols, srows);
    const int maxWidth = std::max(10, scols - 4);
    int buttonsWidth = 0;
    // Four cells for the brackets and blanks around a label and one between buttons: "OK" counts
    // 7.
    for (const std::string &b : e.buttons)
        buttonsWidth += static_cast<int>(SafeCells(b).size()) + 5;
    e.lines = wrapText(text, maxWidth - 4);
    int width = std::max(static_cast<int>(SafeCells(e.title).size()) + 6, buttonsWidth + 4);
    for (const auto &line : e.lines)
        width = std::max(width, static_cast<int>(line.size()) + 4);
    // On 80 columns maxWidth is 76 and the text wraps at 72, which leaves a frame and a blank on
    // either side.
    width = std::min(width, maxWidth);
    const int maxLines = std::max(1, srows - 4);
    // Text too tall for the screen is cut, and its last remaining line gives way to the dots: 24
    // rows leave 20 lines.
    if (static_cast<int>(e.lines.size()) > maxLines) {
        e.lines.resize(maxLines);
        e.lines.back() = SafeCells("...");
    }
    // The four extra rows are the frame's two, a blank one and the button row.
    e.box = CentredBox(width, static_cast<int>(e.lines.size()) + 4);
    // Buttons spread over the bottom row: the first on the left, the last on the right.
    e.buttonRects.clear();
    const int n = static_cast<int>(e.buttons.size());
    int used = 0;
    std::vector<int> widths;
    for (const std::string &b : e.buttons) {
        widths.push_back(static_cast<int>(SafeCells(b).size()) + 4);
        used += widths.back();
    }
    const int inner = e.box.cols - 2;
    // With 31 inner columns and three buttons of 6, the gap is (31 - 18) / 2 = 6.
    const int gap = n > 1 ? std::max(1, (inner - used) / (n - 1)) : 0;
    int col = e.box.col + 1 + (n == 1 ? std::max(0, (inner - used) / 2) : 0);
    for (int i = 0; i < n; i++) {
        // The division drops a remainder, so the last button is pushed to the right edge: in that
        // example from offset 24 to 25.
        if (n > 1 && i == n - 1)
            col = std::max(col, e.box.col + 1 + inner - widths[i]);
        e.buttonRects.push_back(Rect{ col, e.box.row + e.box.rows - 2, widths[i], 1 });
        col += widths[i] + gap;
    }
}

void drawEasy(Canvas &canvas, void *data)
{
    auto &e = *static_cast<EasyBox *>(data);
    DrawBox(canvas, e.box, e.title);
    for (size_t i = 0; i < e.lines.size(); i++)
        canvas.text(e.box.col + 2, e.box.row + 1 + static_cast<int>(i), e.lines[i], e.box.cols - 4, 0);
    // Wide labels can place buttons beyond the box, so the clip is narrowed while they are drawn.
    canvas.clip = e.box;
    for (size_t i = 0; i < e.buttons.size(); i++) {
        const Rect &r = e.buttonRects[i];
        const uint16_t attr = static_cast<int>(i) == e.selected ? AT_REVERSE | AT_BOLD : 0;
        canvas.put(r.col, r.row, '[', attr);
        canvas.put(r.col + 1, r.row, ' ', attr);
        const int n = canvas.text(r.col + 2, r.row, SafeCells(e.buttons[i]), r.cols - 4, attr);
        canvas.put(r.col + 2 + n, r.row, ' ', attr);
        canvas.put(r.col + 3 + n, r.row, ']', attr);
        // Underlines the first cell of the label as the hint for its shortcut key.
        canvas.put(r.col + 2, r.row, canvas.at(r.col + 2, r.row) ? canvas.at(r.col + 2, r.row)->ch : ' ',
                   attr | AT_UNDERLINE);
    }
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };
}

// The last button answers 0 and the others count from 1: three buttons give 1, 2, 0, a single one
// gives 0.
int32_t answerOf(int index, int count) { return index == count - 1 ? 0 : index + 1; }

} // namespace

int32_t RunEasyRequester(const std::string &title, const std::string &text, const std::string &buttonText)
{
    EasyBox e;
    e.title = title;
    size_t start = 0;
    for (;;) {
        const size_t bar = buttonText.find('|', start);
        // Even an empty buttonText yields one button, so n is at least 1 and the modulo steps
        // below never divide by zero.
        e.buttons.push_back(buttonText.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    const int n = static_cast<int>(e.buttons.size());
    for (;;) {
        layoutEasy(e, text);
        Present(drawEasy, &e);
        InputEvent event = NextModalEvent();
        if (event.type == InputEvent::END)
            return 0;
        if (event.type == InputEvent::CLICK) {
            for (int i = 0; i < n; i++)
                if (e.buttonRects[i].contains(event.col, event.row))
                    return answerOf(i, n);
            continue;
        }
        if (event.type != InputEvent::KEY)
            continue;
        switch (event.key) {
        case KEY_CODE_LEFT: case KEY_CODE_BACKTAB: case KEY_CODE_UP:
            // Adding n first keeps the remainder from going negative: from 0 of 3 buttons the step
            // leads to 2.
            e.selected = (e.selected + n - 1) % n;
            break;
        case KEY_CODE_RIGHT: case KEY_CODE_TAB: case KEY_CODE_DOWN:
            e.selected = (e.selected + 1) % n;
            break;
        case KEY_CODE_ENTER: case ' ':
            return answerOf(e.selected, n);
        case KEY_CODE_ESC:
            return 0;
        default:
            if (event.key > ' ' && event.key < 127) {
                // When buttons share a first letter, the leftmost one wins.
                for (int i = 0; i < n; i++) {
                    // The first letter of a button, blanks before it skipped.
                    const std::string &b = e.buttons[i];
                    const size_t first = b.find_first_not_of(' ');
                    if (first != std::string::npos && std::tolower(static_cast<unsigned char>(b[first])) ==
                                                           std::tolower(event.key))
                        return answerOf(i, n);
                }
            }
            break;
        }
    }
}

} // namespace wincore
