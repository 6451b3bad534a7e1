# Makes the locale header of a generated program from its catalog description (.cd), as the
# make file's CatComp rule does on the target: for every message a number MSG_x and a default
# text MSG_x_STR. The texts are made C string literals: CatComp's escapes of the .cd (\n \t
# \e \c \xHH \ooo \\ ...) keep their meaning (a "\n" of the .cd is a line break in the
# program, not a backslash and an n); any other backslash, a quote, a control byte and a second
# "?" of "??" (which could start a trigraph) are escaped for C. A message name that comes again
# keeps its first definition, so that the header always compiles.
#
#   awk -v guard=NAME_LOCALE_H -f cd2header.awk Name.cd > NameLocale.h

BEGIN {
    for (i = 1; i < 256; i++)
        ord[sprintf("%c", i)] = i
    count = 0
    pending = ""
}

function hexValue(c) {
    return index("0123456789abcdef", tolower(c)) - 1
}

function escape(text,    out, i, c, n, next1, digits, value, h) {
    out = ""
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        n = ord[c]
        if (c == "\\") {
            next1 = substr(text, i + 1, 1)
            if (next1 != "" && index("abfnrtv\\", next1) > 0) {
                out = out "\\" next1
                i++
            } else if (next1 == "e") {
                out = out "\\033"
                i++
            } else if (next1 == "c") {
                out = out "\\233"
                i++
            } else if (next1 ~ /[0-7]/) {
                digits = next1
                while (length(digits) < 3 && substr(text, i + 1 + length(digits), 1) ~ /[0-7]/)
                    digits = digits substr(text, i + 1 + length(digits), 1)
                out = out "\\" digits
                i += length(digits)
            } else if (next1 == "x" && hexValue(substr(text, i + 2, 1)) >= 0) {
                value = hexValue(substr(text, i + 2, 1))
                i += 2
                h = hexValue(substr(text, i + 1, 1))
                if (h >= 0) {
                    value = value * 16 + h
                    i++
                }
                # Octal: a hex escape would swallow hex digits that follow it.
                out = out sprintf("\\%03o", value)
            } else
                out = out "\\\\"
        } else if (c == "\"" || (c == "?" && substr(text, i - 1, 1) == "?"))
            out = out "\\" c
        else if (n < 32 || n == 127)
            out = out sprintf("\\%03o", n)
        else
            out = out c
    }
    return out
}

pending != "" {
    if (!(pending in seen)) {
        seen[pending] = 1
        numbers = numbers sprintf("#define %s %d\n", pending, count)
        strings = strings sprintf("#define %s_STR \"%s\"\n", pending, escape($0))
        count++
    }
    pending = ""
    next
}

/^;/ || /^#/ { next }

/^[A-Za-z_][A-Za-z0-9_]* \(/ {
    pending = substr($0, 1, index($0, " ") - 1)
    next
}

END {
    printf("/* Made from the catalog description for the compile check. */\n")
    printf("#ifndef %s\n#define %s\n\n", guard, guard)
    printf("#ifdef CATCOMP_NUMBERS\n%s#endif\n\n", numbers)
    printf("#ifdef CATCOMP_STRINGS\n%s#endif\n\n", strings)
    printf("#endif\n")
}
