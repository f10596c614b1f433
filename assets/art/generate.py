#!/usr/bin/env python3
# Writes every SVG source of the game's pictures: assets/art/files/<packaged
# path>.svg (pictures loaded as files) and assets/art/sheets/<sheet>/<frame>.svg
# (frames of img/<sheet>.plist). All SVGs under files/ and sheets/ are made
# here: edit the generators in gen/, then run this script and commit both.
#   generate.py            rewrite every source
#   generate.py --strict   ... and fail when the manifest and the sources disagree
#   generate.py --check    write nothing; fail when a committed source is stale,
#                          missing or extra, or the manifest has a gap
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen"))

import svg  # noqa: E402
import board  # noqa: E402
import home  # noqa: E402
import dialogs  # noqa: E402
import screens  # noqa: E402

GROUPS = [board, home, dialogs, screens]
MANIFEST = os.path.join(os.path.dirname(svg.ART_DIR), "manifest.txt")
EXPANSIONS = {"themes": [t[0] for t in board.THEMES]}


def manifest_sources():
    """Yields (source path, manifest name) for every art-owned manifest picture."""
    for line in open(MANIFEST):
        if line.startswith("#") or not line.strip():
            continue
        name, where, expand, owner = line.rstrip("\n").split("\t")
        if owner != "art":
            continue
        if expand == "-":
            values = [None]
        elif expand in EXPANSIONS:
            values = EXPANSIONS[expand]
        else:
            lo, hi = expand.split("-")
            values = range(int(lo), int(hi) + 1)
        for v in values:
            n = name if v is None else name.replace("%s", str(v)).replace("%d", str(v))
            kind = "files" if where == "file" else "sheets/" + where.split(":", 1)[1]
            yield os.path.join(svg.ART_DIR, kind, n + ".svg"), n


def check_manifest(strict):
    """Compares the written pictures with the manifest; strict makes gaps fatal."""
    wanted = dict(manifest_sources())
    written = {os.path.join(svg.ART_DIR, k, n + ".svg") for k, n in svg.WRITTEN}
    missing = sorted(wanted[p] for p in wanted if p not in written)
    unlisted = sorted(os.path.relpath(p, svg.ART_DIR) for p in written if p not in wanted)
    for n in missing:
        print("generate.py: no picture for manifest name " + n)
    for p in unlisted:
        print("generate.py: picture not in the manifest: " + p)
    if strict and (missing or unlisted):
        sys.exit(1)


def committed_sources():
    """Every SVG now under files/ and sheets/."""
    for kind in ("files", "sheets"):
        for dirpath, _, names in os.walk(os.path.join(svg.ART_DIR, kind)):
            for n in names:
                if n.endswith(".svg"):
                    yield os.path.relpath(os.path.join(dirpath, n), svg.ART_DIR)


def main():
    check = "--check" in sys.argv
    svg.CHECK_ONLY = check
    if not check:
        for kind in ("files", "sheets"):
            shutil.rmtree(os.path.join(svg.ART_DIR, kind), ignore_errors=True)
    for group in GROUPS:
        group.build()
    names = [n for _, n in svg.WRITTEN]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        sys.exit("generate.py: pictures written twice: " + ", ".join(dupes))
    if check:
        made = {os.path.join(k, n + ".svg") for k, n in svg.WRITTEN}
        extra = sorted(set(committed_sources()) - made)
        for p in svg.STALE:
            print("generate.py: %s differs from what gen/ makes (run assets/art/generate.py)" % p)
        for p in extra:
            print("generate.py: %s is not made by gen/ (stale source)" % p)
        check_manifest(True)
        if svg.STALE or extra:
            sys.exit(1)
        print("generate.py: %d sources match gen/ and the manifest" % len(names))
        return
    print("generate.py: wrote %d pictures" % len(names))
    check_manifest("--strict" in sys.argv)


if __name__ == "__main__":
    main()
