#!/bin/bash
# The manual pages format without warnings, and every option a program accepts (its option
# table in the source) or its --help lists is named in its page and in its --help, so that an
# option added to a program cannot be left out of either. The exit codes agree (below).
#
#   man_check.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source_dir=$2
status=0

# The options of the option table in a source file, one a line: the quoted names that start
# with "-" on the lines between "cli::Option options[] = {" and its "};".
table_options() {
    sed -n '/cli::Option options\[\] = {/,/};/p' "$1" | grep -oE '"-[^"]*"' | tr -d '"'
}
# Whether the text names the option as a whole word ("-h" is not found in "--help").
names() { grep -qE -- "(^|[^a-zA-Z-])$2([^a-zA-Z-]|\$)" <<<"$1"; }

for entry in gleanor:gleanor/Gleanor.cpp morphane:morphane/morphane_main.cpp; do
    page=${entry%%:*}
    file=$source_dir/man/$page.1
    warnings=$(groff -ww -man -z "$file" 2>&1)
    if [ -n "$warnings" ]; then
        echo "FAIL: $page.1 warns:"; echo "$warnings"; status=1
    fi
    text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$file")
    help=$("$build/bin/$page" --help)
    accepted=$(table_options "$source_dir/${entry#*:}")
    [ -n "$accepted" ] || { echo "FAIL: no option table found for $page"; status=1; }
    listed=$(grep -oE -- '(^|[^a-zA-Z-])--?[a-zA-Z][a-zA-Z-]*' <<<"$help" | grep -oE -- '--?[a-zA-Z][a-zA-Z-]*')
    for option in $(printf '%s\n%s\n' "$accepted" "$listed" | sort -u); do
        names "$text" "$option" || { echo "FAIL: $page.1 does not name $option"; status=1; }
        names "$help" "$option" || { echo "FAIL: $page --help does not list $option"; status=1; }
    done
done
# The exit codes: each code of platform/ExitCodes.h is given in the exit status part of the
# --help of every program its line names, of that program's manual page and of the README's
# table; and every code of that table is one of them.
words() { grep -oE '[0-9]+' | sort -un; }
readme_table=$(sed -n '/^| code | meaning |$/,/^$/p' "$source_dir/README.md" | sed -n 's/^| \([^|]*\) |.*/\1/p')
[ -n "$readme_table" ] || { echo "FAIL: README.md has no exit status table"; status=1; }
known=$(sed -n 's/^constexpr int [A-Z_]* = \([0-9]*\);.*/\1/p' "$source_dir/platform/ExitCodes.h" | sort -un)
[ -n "$known" ] || { echo "FAIL: no exit codes found in platform/ExitCodes.h"; status=1; }
for program in gleanor morphane preview; do
    binary=$program page=$program
    [ $program = preview ] && binary=formloom-preview page=formloom-preview
    codes=$(sed -n "s/^constexpr int [A-Z_]* = \\([0-9]*\\); *\\/\\/[a-z ]*\\b$program\\b[a-z ]*:.*/\\1/p" \
            "$source_dir/platform/ExitCodes.h" | sort -un)
    [ -n "$codes" ] || { echo "FAIL: ExitCodes.h names no code of $program"; status=1; }
    help=$("$build/bin/$binary" --help | sed -n '/^ *Exit status/,$p' | words)
    man=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$source_dir/man/$page.1" | sed -n '/^\.SH EXIT STATUS/,/^\.SH/p' | words)
    for code in $codes; do
        grep -qx "$code" <<<"$help" || { echo "FAIL: $binary --help does not give exit code $code"; status=1; }
        grep -qx "$code" <<<"$man" || { echo "FAIL: $page.1 does not give exit code $code"; status=1; }
        grep -qx "$code" <<<"$(words <<<"$readme_table")" ||
            { echo "FAIL: README.md's exit status table does not give $code ($program)"; status=1; }
    done
done
for code in $(words <<<"$readme_table"); do
    case $code in 128) continue ;; esac   # 128+N: a signal
    grep -qx "$code" <<<"$known" ||
        { echo "FAIL: README.md's exit status table gives $code, which no program gives"; status=1; }
done

# formloom-amiga is a script: every option its argument loop takes is named in its page.
file=$source_dir/man/formloom-amiga.1
warnings=$(groff -ww -man -z "$file" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: formloom-amiga.1 warns:"; echo "$warnings"; status=1; }
text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$file")
for script in formloom-amiga formloom-amiga-cc; do
    for option in $(grep -oE '^ +-[-a-zA-Z|]+\)' "$source_dir/amiga/$script" | tr -d ' )' | tr '|' '\n' | grep -v -- '^-\*$' | grep -vx -- '-h'); do
        names "$text" "$option" || { echo "FAIL: formloom-amiga.1 does not name $option of $script"; status=1; }
    done
done
[ $status -eq 0 ] && echo "OK: manual pages"
exit $status
