#!/usr/bin/python3
"""Every character of every catalogue, Japanese and translated, is in each
face the page's game draws with, as cut for the page (tools/web-fonts): a
character the cut left out would be drawn as a box. Debian's python3, which
has Debian's fontTools.

Called as: faces_test.py FOLDER_OF_THE_CUT_FACES PO_FOLDER
"""
import glob
import os
import re
import sys

from fontTools.ttLib import TTFont

FACES = ("ipag.ttf", "RocknRollOne-Regular.ttf")
QUOTED = re.compile(r'^(?:msgid|msgstr)?\s*"(.*)"\s*$')
ESCAPED = re.compile(r"\\(.)")
ESCAPES = {"n": "\n", "t": "\t"}


def catalogue_characters(po_folder):
    """{character: "file:line" where it first appears} of every msgid and msgstr."""
    found = {}
    for path in sorted(glob.glob(os.path.join(po_folder, "*.po"))):
        with open(path, encoding="utf-8") as file:
            for number, line in enumerate(file, 1):
                quoted = QUOTED.match(line.strip())
                if not quoted:
                    continue
                text = ESCAPED.sub(lambda escape: ESCAPES.get(escape.group(1), escape.group(1)), quoted.group(1))
                for character in text:
                    if character >= " ":
                        found.setdefault(character, f"{os.path.basename(path)}:{number}")
    return found


def main():
    faces_folder, po_folder = sys.argv[1:]
    characters = catalogue_characters(po_folder)
    if not characters:
        sys.exit(f"no catalogue text in {po_folder}")
    failed = 0
    for face in FACES:
        drawn = TTFont(os.path.join(faces_folder, face)).getBestCmap()
        missing = [character for character in characters if ord(character) not in drawn]
        for character in missing:
            print(f"FAIL: {face} lacks {character!r} (U+{ord(character):04X}), from {characters[character]}")
        failed += 1 if missing else 0
    print(f"{len(FACES) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
