# Makes the locale header of a generated program from its catalog description (.cd), as the
# make file's CatComp rule does on the target: for every message a number MSG_x and a default
# text MSG_x_STR. The texts are escaped for a C string literal, since the .cd holds them raw
# (a second "?" of "??" gets a backslash too, as it could start a trigraph), and a message name
# that comes again keeps its first definition, so that the header always compiles: the compile
# check needs the names, not CatComp's own handling of such input.
#
#   awk -v guard=NAME_LOCALE_H -f cd2header.awk Name.cd > NameLocale.h

BEGIN {
    for (i = 1; i < 256; i++)
        ord[sprintf("%c", i)] = i
    count = 0
    pending = ""
}

function escape(text,    out, i, c, n) {
    out = ""
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        n = ord[c]
        if (c == "\\" || c == "\"" || (c == "?" && substr(text, i - 1, 1) == "?"))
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
