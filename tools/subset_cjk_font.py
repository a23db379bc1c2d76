#!/usr/bin/python3
"""Cuts the Chinese fallback font down to the characters the game's texts use, for the web build's download.

The texts are everything the game can draw: the resources (templates, map files, text assets) and the
strings in the game's and the engine's sources. The whole printable ASCII range is kept too. With --check it
writes nothing and fails when the committed subset does not hold exactly those characters (a text gained a
character, or the subset was built from other sources).
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FULL = ROOT / "assets/Fonts/DroidSansFallbackFull.ttf"
SUBSET = ROOT / "assets/Fonts/web/DroidSansFallbackFull.ttf"
TEXT_FOLDERS = ["assets/Resources", "game", "engine"]
TEXT_SUFFIXES = {".prefab", ".bytes", ".txt", ".json", ".mat", ".cpp", ".h"}


def used_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in TEXT_SUFFIXES or not path.is_file():
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except UnicodeDecodeError:
                continue
            chars.update(c for c in text if ord(c) > 0x7F)
    return chars


def covered(font_path):
    font = TTFont(font_path)
    return {chr(c) for c in font.getBestCmap()}


def wanted(root, full):
    return used_characters(root) & covered(full)


def build(root, full, out):
    chars = wanted(root, full)
    options = subset.Options()
    options.name_IDs = ["*"]  # keep the naming and licence records
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False
    font = subset.load_font(str(full), options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(ord(c) for c in chars))
    sub.subset(font)
    out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(out), options)
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the committed subset is stale")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the repository to read texts from")
    parser.add_argument("--subset", type=pathlib.Path, default=SUBSET, help="the subset font file")
    args = parser.parse_args()
    full = args.root / FULL.relative_to(ROOT)
    if args.check:
        if not args.subset.is_file():
            print(f"subset_cjk_font: {args.subset} is missing; run tools/subset_cjk_font.py", file=sys.stderr)
            return 1
        want, have = wanted(args.root, full), covered(args.subset)
        missing, extra = sorted(want - have), sorted(have - want)
        if missing or extra:
            print(f"subset_cjk_font: {args.subset} is stale (missing {''.join(missing)!r}, "
                  f"not used {''.join(extra)!r}); run tools/subset_cjk_font.py", file=sys.stderr)
            return 1
        print(f"subset_cjk_font: {args.subset.name} holds the {len(want)} characters the texts use")
        return 0
    chars = build(args.root, full, args.subset)
    print(f"subset_cjk_font: wrote {args.subset} with {len(chars)} characters, "
          f"{args.subset.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
