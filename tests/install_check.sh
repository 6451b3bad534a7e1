#!/bin/bash
# The installed tree works on its own: cmake --install into a fresh prefix, then the installed
# programs find their defaults through Dravik: (the template, Dravik:C/Gleanor) and run the
# pipeline on an example.
#
#   install_check.sh BUILD_DIR SOURCE_DIR

set -u
build=$1
source_dir=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
for f in bin/gleanor bin/morphane bin/morphane.info share/formloom/dravik/Formloom/GenC.template \
         share/formloom/dravik/C/Gleanor share/formloom/dravik/C/Ed share/formloom/dravik/C/MultiView \
         share/man/man1/gleanor.1 share/man/man1/morphane.1 share/man/man1/formloom-preview.1 \
         bin/formloom-amiga bin/formloom-amiga-cc bin/formloom-elf2hunk share/man/man1/formloom-amiga.1 \
         "share/formloom/amiga/include/CPGM:GlobalObjects/Corvane.c" \
         bin/formloom-amiga-run share/man/man1/formloom-amiga-run.1; do

    [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; exit 1; }
done

# The Amiga helper goes beside the runner, where the installed runner looks for it.
if [ -e "$build/share/formloom/amigarun/winshot" ] && [ ! -e "$prefix/share/formloom/amigarun/winshot" ]; then
    echo "FAIL: share/formloom/amigarun/winshot is not installed"; exit 1
fi

cd "$work" || exit 1
export FORMLOOM_RAM=$work/ram
unset FORMLOOM_DRAVIK
"$prefix/share/formloom/dravik/C/Gleanor" --batch --author "Install Check" \
    "$source_dir/examples/menus.gui" menus.ini > gleanor.log 2>&1 \
    || { cat gleanor.log; echo "FAIL: the installed Dravik:C/Gleanor"; exit 1; }
"$prefix/bin/morphane" --generate menus.ini --make --locale > morphane.log 2>&1 \
    || { cat morphane.log; echo "FAIL: the installed morphane with its default template"; exit 1; }
for f in menus.c menus.smake menus.cd; do
    [ -s "$f" ] || { echo "FAIL: $f was not written"; exit 1; }
done
# The front end's default commands reach the person's editor and pager, file names intact.
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done > "%s/args"\n' "$work" > "$work/show"
chmod +x "$work/show"
VISUAL= EDITOR="$work/show" "$prefix/share/formloom/dravik/C/Ed" "a b.ini" '-x;$y' \
    && [ "$(cat "$work/args")" = '[a b.ini][-x;$y]' ] || { echo "FAIL: C:Ed did not run \$EDITOR"; exit 1; }
PAGER="$work/show" "$prefix/share/formloom/dravik/C/MultiView" "o.ini" \
    && [ "$(cat "$work/args")" = '[o.ini]' ] || { echo "FAIL: MultiView did not run \$PAGER"; exit 1; }
if [ -e "$prefix/bin/formloom-preview" ]; then
    printf 'menu *\nclose\n' > all.txt
    "$prefix/bin/formloom-preview" "$source_dir/examples/menus.gui" --script all.txt > preview.log 2>&1 \
        || { cat preview.log; echo "FAIL: the installed formloom-preview"; exit 1; }
    grep -q '^+-' preview.log || { cat preview.log; echo "FAIL: the installed preview showed no window"; exit 1; }
fi
# The installed formloom-amiga builds a load file with the installed headers and run-time.
if [ -e "$prefix/share/formloom/amiga/aros-include/exec/types.h" ] \
   && command -v "${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}" > /dev/null 2>&1; then
    mkdir amiga
    "$prefix/bin/formloom-amiga" "$source_dir/examples/menus.gui" -o amiga > amiga.log 2>&1 \
        || { cat amiga.log; echo "FAIL: the installed formloom-amiga"; exit 1; }
    [ "$(od -An -tx1 -N4 amiga/menus | tr -d ' ')" = 000003f3 ] \
        || { echo "FAIL: the installed formloom-amiga wrote no load file"; exit 1; }
fi
echo "OK: the installed programs ran the pipeline"
