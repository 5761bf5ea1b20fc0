#!/bin/sh
# Import speed of TEI: writes one TEI P5 file of N million characters
# (default 20) in the Buddhist-canon style (cb:div parts and chapters, a pb
# every 29 lines, an lb every 17 characters, inline notes, readings in app,
# declared glyphs), the same text as a text tree, builds both without the
# accelerator and reports characters a second and peak memory of each; then
# the TEI reader alone (the build's plan, which parses and walks the file,
# stopped before anything is written by an --out that cannot be made).
#   bench/tei_import.sh [MILLION_CHARS] [WORK_DIR]
# koten-tool is taken from $KOTEN_TOOL or build/bin.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MILLIONS=${1:-20}
WORK=${2:-"${TMPDIR:-/tmp}/koten-tei-import"}
TOOL=${KOTEN_TOOL:-"$ROOT/build/bin/koten-tool"}
rm -rf "$WORK"
mkdir -p "$WORK"
python3 - "$MILLIONS" "$WORK" <<'PY'
import os, sys
millions, work = int(sys.argv[1]), sys.argv[2]
seed = ("大學之道在明明德在親民在止於至善知止而后有定定而后能靜靜而后能安安而后能慮慮而后能得"
        "物有本末事有終始知所先後則近道矣古之欲明明德於天下者先治其國欲治其國者先齊其家")
total = millions * 1_000_000
parts, chapters = 4, 25                     # 100 volumes
per_volume = total // (parts * chapters)
tei = open(os.path.join(work, "canon.xml"), "w", encoding="utf-8")
tei.write('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<TEI xmlns="http://www.tei-c.org/ns/1.0" xmlns:cb="http://www.cbeta.org/ns/1.0">\n'
          '<teiHeader><fileDesc><titleStmt><title>大學經</title><author>某</author></titleStmt></fileDesc>\n'
          '<encodingDesc><charDecl><char xml:id="CB00001"><mapping type="unicode">𪞲</mapping></char>'
          '</charDecl></encodingDesc></teiHeader>\n<text><body>\n')
n, k, page = 0, 0, 0
for p in range(parts):
    tei.write('<cb:div type="fen"><cb:mulu level="1">第%d分</cb:mulu>\n' % (p + 1))
    for c in range(chapters):
        tei.write('<cb:div type="jing"><head>第%d經</head>\n' % (c + 1))
        tree = os.path.join(work, "tree", "%d 第%d分" % (p, p + 1), "大學經")
        os.makedirs(tree, exist_ok=True)
        txt = ["# 第%d經\n" % (c + 1)]
        size, line = 0, 0
        body = []
        while size < per_volume:
            if line % 29 == 0:
                page += 1
                body.append('<pb n="%04da" xml:id="T01.%04da"/>\n' % (page, page))
            s = seed[(k * 7) % 60:(k * 7) % 60 + 17]
            k += 1
            line += 1
            body.append('<lb n="%04da%02d"/>' % (page, line % 29 + 1))
            if k % 5 == 0:
                body.append(s[:8] + '<note place="inline">注' + s[:6] + '</note>' + s[8:] + "\n")
                txt.append(s[:8] + "{注" + s[:6] + "}" + s[8:] + "\n")
                size += 7
            elif k % 11 == 0:
                body.append(s[:4] + '<app><lem wit="#A">' + s[4] + '</lem><rdg wit="#B">' + s[5] +
                            '</rdg></app>' + s[5:] + "\n")
                txt.append(s[:5] + "{〔" + s[5] + "（B）〕}" + s[5:] + "\n")
                size += 5
            elif k % 13 == 0:
                body.append(s[:10] + '<g ref="#CB00001"/>' + s[10:] + "\n")
                txt.append(s[:10] + "𪞲" + s[10:] + "\n")
                size += 1
            else:
                body.append(s + "\n")
                txt.append(s + "\n")
            size += len(s)
            if line % 29 == 0:
                txt.append("\n")  # the text tree's paragraphs end where the TEI's pages do
        tei.write("<p>" + "".join(b for b in body if b) + "</p>\n</cb:div>\n")
        with open(os.path.join(tree, "%03d 第%d經.txt" % (c, c + 1)), "w", encoding="utf-8") as f:
            f.write("".join(txt))
        n += size
    tei.write('</cb:div>\n')
tei.write("</body></text></TEI>\n")
tei.close()
print("generated %d characters in %d volumes" % (n, parts * chapters))
PY
ls -l "$WORK/canon.xml"
for kind in tei text; do
    src="$WORK/canon.xml"
    [ "$kind" = text ] && src="$WORK/tree"
    /usr/bin/time -v "$TOOL" build --from "$kind" "$src" --no-accelerator --out "$WORK/book-$kind" \
        >"$WORK/$kind.out" 2>"$WORK/$kind.time"
    echo "--from $kind:"
    grep -E "characters|seconds" "$WORK/$kind.out"
    grep -E "Elapsed|Maximum resident" "$WORK/$kind.time"
done
/usr/bin/time -v "$TOOL" build --from tei "$WORK/canon.xml" --out /proc/koten-no-such/book \
    >/dev/null 2>"$WORK/plan.time" || true
echo "the TEI reader alone (parse and walk, $MILLIONS million characters):"
grep -E "Elapsed|Maximum resident" "$WORK/plan.time"
