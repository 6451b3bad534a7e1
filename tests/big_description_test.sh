#!/bin/bash
# A window of 500,000 gadgets through the whole chain: guiwriter, gleanor (a description of
# some 7.1 million lines) and morphane, which must read every description gleanor writes.
#   tests/big_description_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FORMLOOM_RAM=$work/ram

awk 'BEGIN {
    print "screen\n  title \"Big\"\n  width 640\n  height 480\n  displayid 0x00008000\n  font \"topaz.font\"\n  fontsize 8"
    print "window\n  name Big\n  title \"Big\"\n  idcmp 0x0000037C\n  flags 0x0000100E\n  left 0 top 0 width 640 height 480"
    split("button checkbox integer listview mx number cycle palette scroller slider string text", kinds, " ")
    for (i = 0; i < 500000; i++) {
        kind = kinds[i % 12 + 1]
        printf "gadget\n  kind %s\n  left %d top %d width 100 height 14 id %d flags 0x0001\n", kind, i % 500, i % 400, i % 65536
        printf "  label \"Gadget %d\" srclabel gad%d\n  tag 0x80080040 0x5F\n", i, i
        if (kind == "listview" || kind == "mx" || kind == "cycle")
            print "  choice \"One\"\n  choice \"Two\"\n  choice \"Three\""
        else if (kind == "string" || kind == "text")
            print "  default \"Hello\""
    }
}' > "$work/big.txt"
"$build/bin/guiwriter" "$work/big.txt" "$work/big.gui"
(cd "$work" && "$build/bin/gleanor" --batch --author "Big Author" big.gui big.ini >/dev/null)
lines=$(wc -l < "$work/big.ini")
if [ "$lines" -le 4194304 ]; then
    echo "FAIL: the description has only $lines lines"
    exit 1
fi
(cd "$work" && "$build/bin/morphane" --generate big.ini --template "$source/templates/GenC.template" >/dev/null) ||
    { echo "FAIL: morphane refused a description of $lines lines"; exit 1; }
for want in '#define ID_gad499999' 'gad499999Clicked'; do
    grep -q "$want" "$work/big.c" || { echo "FAIL: big.c lacks $want"; exit 1; }
done
echo "PASS: $lines lines read"
