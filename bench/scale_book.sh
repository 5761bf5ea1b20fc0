#!/bin/sh
# Builds a realistic large book of about N million characters (default 740)
# from the default book's own page texts, for measuring search at scale:
# the pages of the default book are copied as often as needed, each copy in
# its own shuffled page order and cut into volumes of 600 source pages, so
# the character distribution is the real one (unlike build_scale.sh's
# repeated sentences). Each copy is a part, every 20 volumes a book.
#
#   bench/scale_book.sh [MILLION_CHARS] [WORK_DIR]
#
# Reads the default book from $KOTEN_DATA (default build/bin), writes the
# volume texts to WORK_DIR/src (removed again after the build) and the book
# to WORK_DIR/book (default WORK_DIR: scale-book beside the repository,
# outside it: 740 million characters take about 12 GB, and 2.2 GB of
# volume texts while it builds; KEEP_SRC=1 keeps them, for
# bench/accelerator_build.sh). The default size
# is what the contents file's 32-bit offsets hold of these short pages
# (about 5.7 bytes of stored page per character of text, below 4 GiB).
# koten-tool is taken
# from $KOTEN_TOOL or build/bin; variant tables from $KOTEN_OPENCC or
# ~/.cache/koten/opencc.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MILLIONS=${1:-740}
WORK=${2:-"$(dirname "$ROOT")/scale-book"}
DATA=${KOTEN_DATA:-"$ROOT/build/bin"}
TOOL=${KOTEN_TOOL:-"$ROOT/build/bin/koten-tool"}
OPENCC=${KOTEN_OPENCC:-"${XDG_CACHE_HOME:-$HOME/.cache}/koten/opencc"}
[ -f "$DATA/Index-fl.h" ] || { echo "no default book in $DATA (run scripts/dataset)" >&2; exit 1; }
rm -rf "$WORK/src" "$WORK/book"
mkdir -p "$WORK/src"
python3 - "$MILLIONS" "$DATA" "$WORK/src" <<'PY'
import os, random, re, struct, sys

millions, data, root = int(sys.argv[1]), sys.argv[2], sys.argv[3]
KEY = 0x6B  # the contents file's scrambling key
head = open(os.path.join(data, "Index-fl.h"), "rb").read()
width = struct.unpack_from("<I", head, 4)[0]
cnt = open(os.path.join(data, "Index-fl.cnt"), "rb").read()
table = bytes(b ^ KEY for b in range(256))

NOTE = re.compile(r'<font size=-1 color="#993366">(.*?)</font>', re.S)
BLOCK = re.compile(r"<(h4|p)>(.*?)</\1>", re.S)
TAG = re.compile(r"<[^>]*>")

def plain(s):
    s = TAG.sub("", s)
    s = s.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
    return s.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}")

def line_text(line):
    # Whole-line annotations as "> ", stretches inside a line as "{…}".
    m = NOTE.fullmatch(line)
    if m:
        return "> " + plain(m.group(1)), len(TAG.sub("", m.group(1)))
    out, n, last = [], 0, 0
    for m in NOTE.finditer(line):
        main = plain(line[last:m.start()])
        note = plain(m.group(1))
        out.append(main + "{" + note + "}")
        n += len(TAG.sub("", line[last:m.start()])) + len(TAG.sub("", m.group(1)))
        last = m.end()
    out.append(plain(line[last:]))
    n += len(TAG.sub("", line[last:]))
    text = "".join(out)
    if text[:1] in ("#", ">"):
        text = "\\" + text
    return text, n

pages, total = [], 0
for off in range(268, len(head) - width - 7, width + 8):
    end, length = struct.unpack_from("<II", head, off + width)
    html = cnt[end - length:end].translate(table).decode("utf-8")
    cell = html.split("</style>", 1)[1] if "</style>" in html else html
    cell = cell.split("</div></TD>", 1)[0]
    blocks, chars = [], 0
    for kind, body in BLOCK.findall(cell):
        if kind == "h4":
            t = plain(body).strip()
            if t:
                blocks.append("# " + t)
                chars += len(t)
            continue
        lines = []
        for l in body.split("<br>"):
            t, n = line_text(l)
            if t.strip():
                lines.append(t)
                chars += n
        if lines:
            blocks.append("\n".join(lines))
    if blocks:
        pages.append("\n\n".join(blocks))
        total += chars
print("default book: %d pages, %d characters" % (len(pages), total))

goal = millions * 1_000_000
per_volume, per_book = 600, 20
written, copy = 0, 0
while written < goal:
    order = list(range(len(pages)))
    random.Random(copy).shuffle(order)
    part = os.path.join(root, "%02d 第%d部" % (copy, copy + 1))
    volume = 0
    for start in range(0, len(order), per_volume):
        if written >= goal:
            break
        book = os.path.join(part, "%03d 第%d書" % (volume // per_book, volume // per_book + 1))
        os.makedirs(book, exist_ok=True)
        chunk = [pages[i] for i in order[start:start + per_volume]]
        with open(os.path.join(book, "%03d 第%d卷.txt" % (volume, volume + 1)), "w", encoding="utf-8") as f:
            f.write("\n\n".join(chunk) + "\n")
        written += int(total * len(chunk) / len(pages))
        volume += 1
    copy += 1
print("scale book: about %d characters in %d copies" % (written, copy))
PY
du -sh "$WORK/src"
/usr/bin/time -v "$TOOL" build --from text "$WORK/src" --variants "$OPENCC" --out "$WORK/book" 2>"$WORK/time.txt"
grep -E "Elapsed|Maximum resident" "$WORK/time.txt"
[ -n "${KEEP_SRC:-}" ] || rm -rf "$WORK/src"
du -sh "$WORK/book"
