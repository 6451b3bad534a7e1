#!/usr/bin/env python3
"""Writes a random GUI in guiwriter's text form, for stress runs of the whole chain.

    tools/random_gui.py SEED > gui.txt && build/bin/guiwriter gui.txt gui.gui

The same seed gives the same GUI. The GUIs are odd on purpose: one to five windows of up to 40
gadgets of every kind, with random tags, flags and IDCMP; gadgets and boxes that lie outside
their window; labels with quotes, backslashes, "%", control and Latin-1 bytes; source labels
that clash with C keywords, with the headers' names and with names the generator forms
(int, Open, List, CY_1Lbls ...); repeated IDs; menus with bars and sub-items.
tools/stress_preview.sh runs many of them through the preview.
"""
import random
import sys

CLASHING = ["A", "B", "Open", "List", "Wait", "", "1x", "Window", "Screen", "Close", "ID_BODY",
            "main", "Gadgets", "Font", "x_lvm", "CY_1Lbls", "Msg", "Wnd", "IT", "NGad", "Clicked",
            "Quit", "rval", "int", "struct", "MSG_GAD_A"]
KINDS = ("generic button checkbox integer listview mx number cycle palette scroller slider "
         "string text").split()
IDENT = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"
ODD = "abcdefghijklm NOPQRS_%\"\\'{}()*;/&$`|<>?:.\t\x01\x7f\xa9\xe9\u00e9\u00fc\u00a9"


def quoted(chars, r):
    """A guiwriter text: escapes for quotes, backslashes and control bytes; a Latin-1 character
    as a raw byte (\\xHH) or as UTF-8, at random."""
    out = ""
    for ch in chars:
        if ch == '"':
            out += '\\"'
        elif ch == "\\":
            out += "\\\\"
        elif ch == "\t":
            out += "\\t"
        elif ord(ch) < 32 or ord(ch) == 0x7F:
            out += "\\x%02x" % ord(ch)
        elif 0x80 <= ord(ch) <= 0xFF and r.random() < 0.5:
            out += "\\x%02x" % ord(ch)
        else:
            out += ch
    return '"' + out + '"'


def text(r, longest=20):
    return quoted("".join(r.choice(ODD) for _ in range(r.randint(0, longest))), r)


def source_label(r, longest=12):
    if r.random() < 0.5:
        return quoted(r.choice(CLASHING), r)
    pool = IDENT + ("- .\u00e9%\"\\" if r.random() < 0.2 else "")
    return quoted("".join(r.choice(pool) for _ in range(r.randint(0, longest))), r)


def gadget(r, gid, width, height):
    kind = r.choice(KINDS)
    lines = ["gadget kind %s left %d top %d width %d height %d id %d flags 0x%04x label %s srclabel %s" % (
        kind, r.randint(0, width), r.randint(0, height), r.randint(0, 300), r.randint(0, 60), gid,
        r.choice([0, 1, 2, 4, 8, 0x10, 0x20, r.randint(0, 0xFFFF)]), text(r, 15), source_label(r))]
    tag = lambda t, v: lines.append("tag 0x%08X %d" % (t, v))
    if r.random() < 0.5:
        tag(0x80080040, 0x5F)                                   # GT_Underscore
    if kind in ("listview", "mx", "cycle"):
        lines += ["choice %s" % text(r, 12) for _ in range(r.randint(0, 8))]
    if kind in ("string", "text") and r.random() < 0.7:
        lines.append("default %s" % text(r, 40))
    if kind == "slider":
        tag(0x80080026, r.randint(-1000, 1000))                 # GTSL_Min
        tag(0x80080027, r.randint(-1000, 1000))                 # GTSL_Max
        tag(0x80080028, r.randint(-2000, 2000))                 # GTSL_Level
        tag(0x80080029, r.randint(0, 20))                       # GTSL_MaxLevelLen
        lines.append("levelformat %s" % r.choice(['"%ld"', '"%4ld%%"', '"%s"', '"%n"', '"%ld %ld"',
                                                  '"%08lx"', text(r, 8)]))
    if kind == "integer":
        tag(0x8008002F, r.randint(-2**31, 2**31 - 1))           # GTIN_Number
        tag(0x80080030, r.randint(0, 20))                       # GTIN_MaxChars
    if kind == "scroller":
        for t in (0x80080015, 0x80080016, 0x80080017):          # GTSC_Top, _Total, _Visible
            tag(t, r.randint(-5, 200))
        if r.random() < 0.5:
            tag(0x8008003B, r.randint(0, 20))                   # GTSC_Arrows
        tag(0x80031001, r.randint(1, 2))                        # PGA_Freedom
    if kind == "palette":
        tag(0x80080010, r.randint(0, 9))                        # GTPA_Depth
        tag(0x80080011, r.randint(-1, 300))                     # GTPA_Color
    if kind == "mx":
        tag(0x8008000A, r.randint(-2, 10))                      # GTMX_Active
    if kind == "cycle":
        tag(0x8008000F, r.randint(-2, 10))                      # GTCY_Active
    if kind == "number":
        tag(0x8008000D, r.randint(-2**31, 2**31 - 1))           # GTNM_Number
    if kind == "string":
        tag(0x8008002E, r.randint(0, 300))                      # GTST_MaxChars
    return "\n  ".join(lines)


def menus(r):
    out = []
    for _ in range(r.randint(1, 4)):
        out.append("menu type title text %s srclabel %s" % (text(r, 10), source_label(r, 10)))
        for _ in range(r.randint(0, 6)):
            if r.random() < 0.15:
                out.append("menu type item bar")
                continue
            key = " commkey %s" % r.choice("ABCxyz?!1") if r.random() < 0.4 else ""
            out.append("menu type item text %s srclabel %s flags 0x%04x%s" % (
                text(r, 12), source_label(r, 10), r.choice([0, 0x101, 0x100, 0x10, r.randint(0, 0xFFFF)]), key))
            if r.random() < 0.2:
                out += ["menu type subitem text %s srclabel %s" % (text(r, 10), source_label(r, 10))
                        for _ in range(r.randint(0, 3))]
    return out


def gui(seed):
    r = random.Random(seed)
    out = ['screen title %s width 640 height 256 displayid 0x00029004 font "topaz.font" fontsize %d'
           % (text(r), r.choice([8, 8, 9, 11, 0, 255])),
           'gtco author "A" iconpath "SYS:"',
           'genc author "A" iconpath "SYS:" checkboxes 0x%04x' % r.randint(0, 0xFFFF),
           'gena author "A" iconpath "SYS:" checkboxes 0x%08x' % r.randint(0, 0xFFFFFFFF)]
    for _ in range(r.randint(1, 5)):
        width, height = r.choice([100, 300, 640, 1000]), r.choice([50, 150, 256, 600])
        out.append("window name %s title %s screentitle %s idcmp 0x%08x flags 0x%08x left %d top %d "
                   "width %d height %d innerwidth %d innerheight %d minwidth 10 minheight 10 "
                   "maxwidth 65535 maxheight 65535 newlookmenus %d" % (
                       source_label(r), text(r), text(r), r.choice([0x0020027C, 0x37C, r.randint(0, 0xFFFFFFFF)]),
                       r.choice([0x100E, 0x100F, r.randint(0, 0xFFFFFFFF)]), r.randint(0, 700), r.randint(0, 300),
                       width, height, width - 10, height - 12, r.randint(0, 1)))
        for _ in range(r.randint(0, 4)):
            out.append("bevelbox left %d top %d width %d height %d type %d" % (
                r.randint(0, width), r.randint(0, height), r.randint(0, width), r.randint(0, height), r.randint(0, 3)))
        for _ in range(r.randint(0, 4)):
            out.append("intuitext frontpen %d backpen %d drawmode %d left %d top %d text %s" % (
                r.randint(0, 255), r.randint(0, 255), r.randint(0, 255), r.randint(0, width),
                r.randint(0, height), text(r, 30)))
        ids = list(range(60)) * 2
        r.shuffle(ids)
        for g in range(r.randint(0, 40)):
            gid = ids[g] if r.random() < 0.8 else r.choice([0, 1, 2, r.randint(0, 65535)])
            out.append(gadget(r, gid, width, height))
        if r.random() < 0.6:
            out += menus(r)
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.exit("usage: random_gui.py SEED")
    sys.stdout.write(gui(int(sys.argv[1])))
