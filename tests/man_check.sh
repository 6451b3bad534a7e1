#!/bin/bash
# The manual pages format without warnings and name every option that the programs' --help
# lists, so that an option added to a program cannot be left out of its page.
#
#   man_check.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source_dir=$2
status=0
for page in gleanor morphane; do
    file=$source_dir/man/$page.1
    warnings=$(groff -ww -man -z "$file" 2>&1)
    if [ -n "$warnings" ]; then
        echo "FAIL: $page.1 warns:"; echo "$warnings"; status=1
    fi
    text=$(sed 's/\\-/-/g' "$file")
    for option in $("$build/bin/$page" --help | grep -oE -- '(^|[^a-zA-Z-])--?[a-zA-Z][a-zA-Z-]*' \
                    | grep -oE -- '--?[a-zA-Z][a-zA-Z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$text" || { echo "FAIL: $page.1 does not name $option"; status=1; }
    done
done
[ $status -eq 0 ] && echo "OK: manual pages"
exit $status
