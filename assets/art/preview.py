#!/usr/bin/env python3
# Renders the SVG sources into one preview PNG per folder (files/ and each
# sheet) on a checkerboard, labelled, for looking at the art without a build:
#   assets/art/preview.py OUTDIR [FILTER]
# Needs rsvg-convert (librsvg2-bin).
import os
import subprocess
import sys

ART = os.path.dirname(os.path.abspath(__file__))


def pictures(root):
    for dirpath, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith(".svg"):
                yield os.path.join(dirpath, f)


def size_of(p):
    head = open(p).read(400)
    w = float(head.split('width="')[1].split('"')[0])
    h = float(head.split('height="')[1].split('"')[0])
    return w, h


def sheet(name, files, out, max_w=1500, scale=1.0):
    x = y = row_h = 0
    pad = 10
    items = []
    for p in files:
        w, h = size_of(p)
        s = scale if w * scale <= 700 else 700 / w
        w2, h2 = w * s, h * s
        if x + w2 > max_w:
            x, y, row_h = 0, y + row_h + 30, 0
        items.append((p, x, y, w2, h2))
        x += w2 + pad
        row_h = max(row_h, h2)
    total_h = y + row_h + 30
    body = ['<rect width="100%" height="100%" fill="url(#ck)"/>']
    for p, x, y, w, h in items:
        rel = os.path.relpath(p, ART)
        png = os.path.join(out, "png", rel[:-4])
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", png, p], check=True)
        body.append('<image x="%g" y="%g" width="%g" height="%g" href="%s"/>'
                    % (x, y, w, h, os.path.relpath(png, out)))
        label = os.path.basename(p)[:-4]
        body.append('<text x="%g" y="%g" font-family="Liberation Sans" font-size="11" fill="#333">%s</text>'
                    % (x, y + h + 12, label))
    doc = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
           '<defs><pattern id="ck" width="20" height="20" patternUnits="userSpaceOnUse">'
           '<rect width="20" height="20" fill="#ddd"/><rect width="10" height="10" fill="#bbb"/>'
           '<rect x="10" y="10" width="10" height="10" fill="#bbb"/></pattern></defs>%s</svg>'
           % (max_w, total_h, "".join(body)))
    src = os.path.join(out, name + ".svg")
    open(src, "w").write(doc)
    subprocess.run(["rsvg-convert", "-o", os.path.join(out, name + ".png"), src], check=True)
    print(os.path.join(out, name + ".png"))


def main():
    out = sys.argv[1]
    flt = sys.argv[2] if len(sys.argv) > 2 else ""
    os.makedirs(out, exist_ok=True)
    groups = {}
    for p in pictures(ART):
        rel = os.path.relpath(p, ART)
        if not (rel.startswith("files") or rel.startswith("sheets")) or flt not in rel:
            continue
        parts = rel.split(os.sep)
        key = parts[1] if parts[0] == "sheets" else "files_" + (parts[1] if len(parts) > 2 else "root")
        groups.setdefault(key.replace(".", "_"), []).append(p)
    for key, files in sorted(groups.items()):
        sheet(key, files, out)


if __name__ == "__main__":
    main()
