#!/usr/bin/env python3
"""Draws the customise sheet's Help button image: a question mark, 16 x 16
pixels in the editable list's 16 colours (light grey becomes the button
face). Run once; the file is committed."""
import os

from make_edit_list_images import bitmap

HELP = [
    "................",
    "................",
    "......####......",
    ".....##..##.....",
    ".....##..##.....",
    "........##......",
    ".......##.......",
    ".......##.......",
    ".......##.......",
    "................",
    ".......##.......",
    ".......##.......",
    "................",
    "................",
    "................",
    "................",
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assert len(HELP) == 16 and all(len(r) == 16 for r in HELP)
    with open(os.path.join(here, "ZYSPCustomizeHelp.bmp"), "wb") as f:
        f.write(bitmap(HELP))


if __name__ == "__main__":
    main()
