#!/usr/bin/env bash
# Draws one design with two qmtool builds and compares what they draw: the
# screen renders at 50, 100 and 200 % pixel for pixel, and the printed PDFs
# (the label file, and the same objects as a print transfer file) rasterised
# at 600 dpi to within one grey level per channel, with every word at the
# same place (pdftotext -bbox). For restructurings of the drawing code that
# must not change a pixel.
#
# Usage: scripts/compare-drawing.sh BEFORE_QMTOOL AFTER_BUILD_DIR [WORK_DIR]
#   BEFORE_QMTOOL    a qmtool built from the earlier commit
#   AFTER_BUILD_DIR  the build tree of the commit under test; its qmtool and
#                    drawing_proof_design (built here when missing) are used
#   WORK_DIR         where the outputs go (a fresh temporary folder by default)
# DESIGN=FILE.qm (with TRANSFER=FILE.tmp) draws that design instead of the
# generated one. Exits 0 when everything matches, 1 and a list of the
# differences otherwise.
set -euo pipefail

before=${1:?usage: compare-drawing.sh BEFORE_QMTOOL AFTER_BUILD_DIR [WORK_DIR]}
build=${2:?usage: compare-drawing.sh BEFORE_QMTOOL AFTER_BUILD_DIR [WORK_DIR]}
work=${3:-$(mktemp -d)}
root=$(cd "$(dirname "$0")/.." && pwd)
after=$build/bin/qmtool
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
export QUILLMARK_HOME=$work/home
mkdir -p "$QUILLMARK_HOME"

design=${DESIGN:-}
transfer=${TRANSFER:-}
if [ -z "$design" ]; then
    cmake --build "$build" -j4 --target drawing_proof_design qmtool >/dev/null
    design=$work/design.qm
    transfer=$work/design.tmp
    "$build/bin/drawing_proof_design" "$design" "$transfer" \
        "$root/tests/data/pictures/emf/pillow-drawing.emf" >/dev/null
fi

draw() { # TOOL OUTDIR
    local tool=$1 out=$2
    mkdir -p "$out"
    for z in 50 100 200; do
        "$tool" render "$design" --png "$out/screen-$z.png" --zoom "$z" 2>/dev/null
    done
    "$tool" print "$design" --pdf "$out/label.pdf" --labels 4 2>/dev/null
    if [ -n "$transfer" ]; then
        "$tool" print "$transfer" --transfer --pdf "$out/transfer.pdf" --labels 2 2>/dev/null
    fi
    for pdf in "$out"/*.pdf; do
        pdftoppm -r 600 "$pdf" "${pdf%.pdf}-600"
        pdftotext -bbox "$pdf" "${pdf%.pdf}.bbox.html"
    done
}

draw "$before" "$work/before"
draw "$after" "$work/after"

python3 - "$work/before" "$work/after" <<'EOF'
import os, sys
a, b = sys.argv[1], sys.argv[2]
bad = []

def ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    # P6 / P5 header: magic, width, height, maxval, one whitespace byte.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return fields[:3], data[pos + 1:]

files = sorted(os.listdir(a))
if sorted(os.listdir(b)) != files:
    bad.append('different outputs: %s vs %s' % (files, sorted(os.listdir(b))))
for name in files:
    pa, pb = os.path.join(a, name), os.path.join(b, name)
    if not os.path.exists(pb):
        continue
    if name.endswith('.html'):
        # The words and their boxes; the head holds the creation time.
        words = lambda p: [l for l in open(p, encoding='utf-8') if '<word' in l]
        if words(pa) != words(pb):
            bad.append(name + ': words differ')
    elif name.endswith('.png'):
        if open(pa, 'rb').read() != open(pb, 'rb').read():
            bad.append(name + ': differs')
    elif name.endswith('.ppm') or name.endswith('.pgm'):
        ha, da = ppm(pa)
        hb, db = ppm(pb)
        if ha != hb or len(da) != len(db):
            bad.append(name + ': different size')
            continue
        worst, count, step = 0, 0, 1 << 16
        for i in range(0, len(da), step):
            ca, cb = da[i:i + step], db[i:i + step]
            if ca != cb:
                for x, y in zip(ca, cb):
                    if x != y:
                        count += 1
                        worst = max(worst, abs(x - y))
        if worst > 1:
            bad.append('%s: %d samples differ, by up to %d levels' % (name, count, worst))
        elif count:
            print('%s: %d samples one level apart' % (name, count))
for line in bad:
    print('DIFFERENT ' + line)
print('%d outputs compared, %d different' % (len(files), len(bad)))
sys.exit(1 if bad else 0)
EOF
