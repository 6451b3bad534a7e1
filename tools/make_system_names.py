#!/usr/bin/env python3
"""Writes morphane/SystemNames.inc: every name that the headers a generated program includes
declare at file scope (functions, macros, typedefs, enum constants, variables such as the
library bases), so that the generator can keep identifiers formed from a GUI description apart
from them. The names are taken from the real AmigaOS-compatible headers (the AROS i386 tree of
../shared/aros) by the host compiler, with the include lines of templates/GenC.template, every
option on, and the libraries the generated programs call (dos, utility, asl, icon and the
helper library's header as well).

    tools/make_system_names.py AROS_I386_INCLUDE_DIR [OUTPUT]

AROS_I386_INCLUDE_DIR is the include/ folder of aros-include-i386.tar.gz; OUTPUT defaults to
morphane/SystemNames.inc beside this script's folder.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HEADERS = [
    "stdio.h",
    "exec/types.h", "exec/lists.h", "exec/ports.h", "dos/dos.h", "utility/tagitem.h",
    "graphics/text.h", "graphics/rastport.h", "intuition/intuition.h", "intuition/classes.h",
    "intuition/gadgetclass.h", "libraries/gadtools.h", "libraries/locale.h", "libraries/asl.h",
    "proto/exec.h", "proto/intuition.h", "proto/gadtools.h", "proto/graphics.h",
    "proto/diskfont.h", "proto/locale.h",
    "pragmas/exec_pragmas.h", "pragmas/intuition_pragmas.h", "pragmas/gadtools_pragmas.h",
    "pragmas/graphics_pragmas.h", "pragmas/utility_pragmas.h",
    # Libraries the programs call through -lauto or the helper library.
    "proto/dos.h", "proto/utility.h", "proto/asl.h", "proto/icon.h",
]

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
KEYWORDS = set("""auto break case char const continue default do double else enum extern float
for goto if inline int long register restrict return short signed sizeof static struct switch
typedef union unsigned void volatile while _Bool _Complex __attribute__ __asm__ asm __inline__
__restrict __extension__ __volatile__ __const __signed__ __inline __typeof__ typeof""".split())


def compiler_command(include):
    cc = ["gcc", "-m32"]
    own = subprocess.run(cc + ["-print-file-name=include"], capture_output=True, text=True,
                         check=True).stdout.strip()
    return cc + ["-std=c99", "-fasm", "-nostdinc",
                 "-isystem", os.path.join(include, "aros/posixc"),
                 "-isystem", os.path.join(include, "aros/stdc"),
                 "-isystem", include, "-isystem", own,
                 "-U__linux__", "-U__linux", "-Ulinux", "-U__gnu_linux__", "-Uunix",
                 "-U__unix__", "-U__unix",
                 "-D__AROS__", "-DAMIGA", "-D_AMIGA", "-D__AROS_ARCH_pc__"]


def file_scope_names(text):
    """Typedef names, enum constants and variables declared at file scope in preprocessed C."""
    text = re.sub(r'"(\\.|[^"\\])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\])*'", "''", text)
    text = "\n".join(l for l in text.splitlines() if not l.startswith("#"))
    names = set()
    depth = 0
    statement = []
    enum_body = None
    i = 0
    tokens = re.findall(r"[A-Za-z_][A-Za-z0-9_]*|[{};,=()]|[^\sA-Za-z_{};,=()]+", text)
    for k, tok in enumerate(tokens):
        if tok == "{":
            if depth == 0 and len(statement) >= 1 and "enum" in statement:
                enum_body = []
            depth += 1
            statement.append(tok)
            continue
        if tok == "}":
            depth -= 1
            if depth == 0 and enum_body is not None:
                expect = True
                for t in enum_body:
                    if expect and IDENT.fullmatch(t) and t not in KEYWORDS:
                        names.add(t)
                        expect = False
                    elif t == ",":
                        expect = True
                enum_body = None
            statement.append(tok)
            continue
        if depth > 0:
            if enum_body is not None and depth == 1:
                enum_body.append(tok)
            statement.append(tok)
            continue
        if tok == ";":
            declare(statement, names)
            statement = []
            continue
        statement.append(tok)
    return names


def declare(statement, names):
    """The names one file-scope declaration introduces (functions are taken from -aux-info)."""
    # Drop everything inside braces and parentheses of attributes, keep the declarators.
    flat = []
    depth = 0
    for t in statement:
        if t == "{":
            depth += 1
        elif t == "}":
            depth -= 1
        elif depth == 0:
            flat.append(t)
    if not flat:
        return
    is_typedef = "typedef" in flat
    if not is_typedef and "extern" not in flat:
        return
    # Split declarators at top-level commas; in each, the first identifier after a "(*" or the
    # last identifier before a "(" or "[" or the end is the declared name.
    parts = []
    current = []
    paren = 0
    for t in flat:
        if t == "(":
            paren += 1
        elif t == ")":
            paren -= 1
        if t == "," and paren == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    for part in parts:
        name = None
        for j, t in enumerate(part):
            if t == "(" and j + 2 < len(part) and part[j + 1] == "*" and IDENT.fullmatch(part[j + 2]):
                name = part[j + 2]
                break
            if t == "(" and name is not None:
                break
            if t == "=":
                break
            if IDENT.fullmatch(t) and t not in KEYWORDS:
                name = t
        if name is None:
            continue
        if is_typedef or "(" not in part:
            names.add(name)


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    include = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.dirname(here)
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(source, "morphane",
                                                                  "SystemNames.inc")
    cc = compiler_command(include)
    work = tempfile.mkdtemp()
    try:
        own = os.path.join(work, "CPGM:GlobalObjects")
        os.makedirs(own)
        shutil.copy(os.path.join(source, "corvane", "Corvane.h"), own)
        shutil.copy(os.path.join(source, "stringfuncs", "StringFuncs.h"), own)
        probe = os.path.join(work, "probe.c")
        with open(probe, "w") as f:
            f.write("#define USE_ASL_REQ 1\n")
            for h in HEADERS:
                f.write("#include <%s>\n" % h)
            f.write('#include "CPGM:GlobalObjects/Corvane.h"\n')
        base = cc + ["-I", work, probe]
        macros = subprocess.run(base + ["-E", "-dM"], capture_output=True, text=True,
                                check=True).stdout
        names = set()
        for line in macros.splitlines():
            m = re.match(r"#define ([A-Za-z_][A-Za-z0-9_]*)", line)
            if m:
                names.add(m.group(1))
        aux = os.path.join(work, "aux.txt")
        subprocess.run(base + ["-fsyntax-only", "-aux-info", aux], capture_output=True,
                       check=True)
        with open(aux) as f:
            for line in f:
                decl = line.split("*/", 1)[-1]
                m = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(", decl)
                if m:
                    names.add(m.group(1))
        pre = subprocess.run(base + ["-E", "-P"], capture_output=True, text=True,
                             check=True).stdout
        names |= file_scope_names(pre)
    finally:
        shutil.rmtree(work)
    names = sorted(n for n in names if n not in KEYWORDS)
    with open(output, "w") as f:
        f.write("// Generated by tools/make_system_names.py from the AROS i386 headers of\n")
        f.write("// ../shared/aros/aros-include-i386.tar.gz (AROS 885165d492) and corvane/Corvane.h;\n")
        f.write("// do not edit. Remake: tools/make_system_names.py AROS_I386_INCLUDE_DIR\n")
        f.write("// %d names, in byte order.\n" % len(names))
        for n in names:
            f.write('"%s",\n' % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
