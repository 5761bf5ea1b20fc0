#!/bin/sh
# Builds a book of N million characters (default 800) from repeated
# classical prose and reports time, throughput and peak memory: the scale
# measurement of koten-tool build. Needs several GB of free disk in WORK.
#   bench/build_scale.sh [MILLION_CHARS] [WORK_DIR]
# koten-tool is taken from $KOTEN_TOOL or build/bin.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MILLIONS=${1:-800}
WORK=${2:-"${TMPDIR:-/tmp}/koten-build-scale"}
TOOL=${KOTEN_TOOL:-"$ROOT/build/bin/koten-tool"}
rm -rf "$WORK"
mkdir -p "$WORK"
python3 - "$MILLIONS" "$WORK/src" <<'PY'
import os, sys
millions, root = int(sys.argv[1]), sys.argv[2]
# 大學 (public domain), cut into sentences; each paragraph of a volume is a
# rotation of them, so the text repeats without every page being the same.
seed = ("大學之道，在明明德，在親民，在止於至善。知止而后有定，定而后能靜，靜而后能安，安而后能慮，慮而后能得。"
        "物有本末，事有終始，知所先後，則近道矣。古之欲明明德於天下者，先治其國；欲治其國者，先齊其家；"
        "欲齊其家者，先修其身；欲修其身者，先正其心；欲正其心者，先誠其意；欲誠其意者，先致其知，致知在格物。"
        "物格而後知至，知至而後意誠，意誠而後心正，心正而後身修，身修而後家齊，家齊而後國治，國治而後天下平。"
        "自天子以至於庶人，壹是皆以修身為本。其本亂而末治者否矣，其所厚者薄，而其所薄者厚，未之有也！")
sentences = [s + "。" for s in seed.split("。") if s]
per_volume = 2_000_000
volumes = max(1, millions * 1_000_000 // per_volume)
n = 0
for v in range(volumes):
    book = os.path.join(root, "%02d 部" % (v // 1000), "%03d 書" % (v // 100 % 10))
    os.makedirs(book, exist_ok=True)
    out, size, k = [], 0, v
    while size < per_volume:
        if k % 40 == 0:
            out.append("# 第%d章\n" % (k // 40))
        para = "".join(sentences[(k + i) % len(sentences)] for i in range(6))
        if k % 7 == 0:
            para += "{注：" + sentences[k % len(sentences)] + "}"
        out.append(para + "\n\n")
        size += len(para)
        k += 1
    with open(os.path.join(book, "%04d 卷.txt" % v), "w", encoding="utf-8") as f:
        f.write("".join(out))
    n += size
print("generated %d characters in %d volumes" % (n, volumes))
PY
du -sh "$WORK/src"
/usr/bin/time -v "$TOOL" build --from text "$WORK/src" --out "$WORK/book" 2>"$WORK/time.txt"
grep -E "Elapsed|Maximum resident|User time|System time" "$WORK/time.txt"
du -sh "$WORK/book"
