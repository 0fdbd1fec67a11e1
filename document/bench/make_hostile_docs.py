#!/usr/bin/env python3
"""Writes the document files a damaged or crafted report can be: what the
reader must refuse quickly or read in time that grows with the file.

    make_hostile_docs.py images COUNT FILE
        a report whose picture table holds COUNT empty "Image" entries
    make_hostile_docs.py entities FILE [LENGTH] [REFERENCES]
        a report whose note refers REFERENCES times (50,000) to one internal
        entity of LENGTH characters (50,000): some 200 KB that expand to
        gigabytes
"""

import sys

HEAD = "<?xml version='1.0' encoding='UTF-8'?>\n"
TREE = ("\t<Tree>\n\t\t<Leaf ID='1' IDParentLeaf='0'>Root<CurLeafTemplate ID='-1'/>\n"
        "\t\t\t<TextNote>\n{note}</TextNote>\n\t\t</Leaf>\n\t</Tree>\n")


def images(count, path):
    entries = "".join("\t\t<Image ID='%d' FileFormat='jpg'></Image>\n" % (i + 1) for i in range(count))
    text = (HEAD + "<QuilletDocument Version='1.0'>\n" + TREE.format(note="A note") +
            "\t<Images SavePicType='0' Count='%d'>\n" % count + entries + "\t</Images>\n</QuilletDocument>\n")
    with open(path, "w", newline="\r\n") as f:
        f.write(text)


def entities(path, length, references):
    text = (HEAD + "<!DOCTYPE QuilletDocument [\n<!ENTITY e \"" + "x" * length + "\">\n]>\n" +
            "<QuilletDocument Version='1.0'>\n" + TREE.format(note="&e;" * references) + "</QuilletDocument>\n")
    with open(path, "w", newline="\r\n") as f:
        f.write(text)


def main(argv):
    if len(argv) >= 4 and argv[1] == "images":
        images(int(argv[2]), argv[3])
    elif len(argv) >= 3 and argv[1] == "entities":
        entities(argv[2], int(argv[3]) if len(argv) > 3 else 50000, int(argv[4]) if len(argv) > 4 else 50000)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
