"""Checks a written presentation with olefile and a record walker of ours:
the three streams and the class id, container lengths, the order of the
records, the chain Current User -> user edit -> persist directory -> the
document, master and slides, the font collection, and the linked copies."""
import os
import struct
import sys

import olefile

from ppt_records import Record, check_streams, fail, walk

DOCUMENT, DOCUMENT_ATOM, END_DOCUMENT = 1000, 1001, 1002
SLIDE, MAIN_MASTER, ENVIRONMENT, SLIDE_PERSIST = 1006, 1016, 1010, 1011
SLIDE_SHOW_INFO, DRAWING_GROUP, LIST, FONT_ENTITY = 1025, 1035, 2000, 4023
SLIDE_LIST, USER_EDIT, CURRENT_USER, PERSIST_DIRECTORY = 4080, 4085, 4086, 6002
SHAPE_PROPERTIES = 0xF00B


def every(records):
    for record in records:
        yield record
        yield from every(record.children)


def record_at(data, offset, expected_type, what):
    if offset + 8 > len(data):
        fail("%s points past the stream (%d)" % (what, offset))
    record = Record(data, offset)
    if record.type != expected_type:
        fail("%s points at record %d, not %d" % (what, record.type, expected_type))
    return record


def linked_names(data, records):
    """The picture names (property 0x105 with its complex data) of every shape."""
    names = []
    for record in every(records):
        if record.type != SHAPE_PROPERTIES:
            continue
        count, complex_at = record.instance, record.body + 6 * record.instance
        for i in range(count):
            word, value = struct.unpack_from("<HI", data, record.body + 6 * i)
            if word & 0x8000:
                if word & 0x3FFF == 0x105:
                    names.append(data[complex_at:complex_at + value].decode("utf-16-le").rstrip("\0"))
                complex_at += value
    return names


def main(path, slide_count):
    ole = olefile.OleFileIO(path)
    check_streams(ole)

    data = ole.openstream("PowerPoint Document").read()
    top = walk(data, 0, len(data))
    order = [r.type for r in top]
    if order != [DOCUMENT, MAIN_MASTER] + [SLIDE] * slide_count + [PERSIST_DIRECTORY, USER_EDIT]:
        fail("top-level order %r" % order)
    inner = [(r.type, r.instance) for r in top[0].children]
    expected = [(DOCUMENT_ATOM, 0), (ENVIRONMENT, 0), (DRAWING_GROUP, 0), (SLIDE_LIST, 1), (LIST, 0),
                (SLIDE_LIST, 0), (SLIDE_SHOW_INFO, 0), (END_DOCUMENT, 0)]
    if inner != expected:
        fail("document container holds %r" % inner)

    user = ole.openstream("Current User").read()
    current = Record(user, 0)
    if (current.type, current.length, len(user)) != (CURRENT_USER, 36, 44):
        fail("Current User atom")
    edit_offset = struct.unpack_from("<I", user, 16)[0]
    edit = record_at(data, edit_offset, USER_EDIT, "Current User")
    if edit.at != top[-1].at:
        fail("Current User does not point at the last user edit")
    directory_offset, document_id, seed = struct.unpack_from("<III", data, edit.body + 12)
    directory = record_at(data, directory_offset, PERSIST_DIRECTORY, "user edit atom")
    entry = struct.unpack_from("<I", data, directory.body)[0]
    count = entry >> 20
    if (entry & 0xFFFFF, count, document_id, seed) != (1, slide_count + 2, 1, slide_count + 2):
        fail("persist directory entry %x, document id %d, seed %d" % (entry, document_id, seed))
    offsets = struct.unpack_from("<%dI" % count, data, directory.body + 4)
    wanted = [DOCUMENT, MAIN_MASTER] + [SLIDE] * slide_count
    for persist_id, (offset, kind) in enumerate(zip(offsets, wanted), 1):
        record_at(data, offset, kind, "persist id %d" % persist_id)
    if [offsets[1]] + list(offsets[2:]) != [r.at for r in top[1:1 + 1 + slide_count]]:
        fail("persist offsets are not the master and slides in order")

    lists = {r.instance: r for r in top[0].children if r.type == SLIDE_LIST}
    master_ids = [struct.unpack_from("<I", data, r.body)[0] for r in lists[1].children]
    slide_ids = [struct.unpack_from("<I", data, r.body)[0] for r in lists[0].children]
    if master_ids != [2] or slide_ids != list(range(3, 3 + slide_count)):
        fail("slide persist ids %r %r" % (master_ids, slide_ids))

    fonts = [r for r in every(top) if r.type == FONT_ENTITY]
    if [f.instance for f in fonts] != list(range(len(fonts))) or not fonts:
        fail("font entity instances %r" % [f.instance for f in fonts])

    folder = os.path.dirname(os.path.abspath(path))
    links = linked_names(data, top)
    images = os.path.splitext(os.path.basename(path))[0] + "_Images"
    for link in links:
        parts = link.split("\\")
        if len(parts) != 2 or parts[0] != images or ".." in parts[1]:
            fail("link name %r" % link)
    if len(set(links)) != len(links):
        fail("two pictures share a link %r" % links)
    copies = sorted(os.listdir(os.path.join(folder, images)))
    if copies != sorted(link.split("\\")[1] for link in links):
        fail("%s holds %r for links %r" % (images, copies, links))
    print("presentation check passed: %d slides, %d fonts, links %r" % (slide_count, len(fonts), links))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
