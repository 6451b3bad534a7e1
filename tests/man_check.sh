#!/bin/bash
# The manual pages format without warnings, and every option a program accepts (its option
# table in the source) or its --help lists is named in its page and in its --help, so that an
# option added to a program cannot be left out of either.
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
