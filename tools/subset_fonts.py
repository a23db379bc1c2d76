#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its texts use, for the web build's download.

Every font in assets/Fonts gets a subset of the same name in assets/Fonts/web, holding the characters of the
texts that the font has. The texts are everything the game can draw: the resources (templates, map files,
text assets) and the strings in the game's and the engine's sources; the whole printable ASCII range is kept
too. The desktop build keeps the full fonts. With --check it writes nothing and fails when a subset is
missing or does not hold exactly those characters (a text gained a character, or a font was added).
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = "assets/Fonts"
SUBSETS = "assets/Fonts/web"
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
    options.drop_tables += ["FFTM"]  # a font editor's timestamp
    font = subset.load_font(str(full), options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(ord(c) for c in chars))
    sub.subset(font)
    out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(out), options)
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when a committed subset is stale")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the repository to read texts from")
    args = parser.parse_args()
    fonts = sorted((args.root / FONTS).glob("*.ttf"))
    if not fonts:
        print(f"subset_fonts: no fonts in {args.root / FONTS}", file=sys.stderr)
        return 1
    stale = 0
    for full in fonts:
        out = args.root / SUBSETS / full.name
        if not args.check:
            chars = build(args.root, full, out)
            print(f"subset_fonts: wrote {out.relative_to(args.root)} with {len(chars)} characters, "
                  f"{out.stat().st_size} bytes")
            continue
        if not out.is_file():
            print(f"subset_fonts: {out.relative_to(args.root)} is missing; run tools/subset_fonts.py",
                  file=sys.stderr)
            stale += 1
            continue
        want, have = wanted(args.root, full), covered(out)
        missing, extra = sorted(want - have), sorted(have - want)
        if missing or extra:
            print(f"subset_fonts: {out.relative_to(args.root)} is stale (missing {''.join(missing)!r}, "
                  f"not used {''.join(extra)!r}); run tools/subset_fonts.py", file=sys.stderr)
            stale += 1
        else:
            print(f"subset_fonts: {out.name} holds the {len(want)} characters the texts use")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
