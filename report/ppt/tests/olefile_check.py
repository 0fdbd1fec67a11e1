"""Checks a sample presentation compound file with olefile and a small
record walker of our own."""
import struct
import sys
import uuid

import olefile

from ppt_records import SUMMARY, check_streams, fail, walk

USER_DEFINED = uuid.UUID("d5cdd505-2e9c-101b-9397-08002b2cf9ae")


def section_properties(data, offset):
    size, count = struct.unpack_from("<II", data, offset)
    table = [struct.unpack_from("<II", data, offset + 8 + 8 * i) for i in range(count)]
    return size, {pid: offset + where for pid, where in table}


def main(path, golden_path):
    ole = olefile.OleFileIO(path)
    check_streams(ole)

    document = ole.openstream("PowerPoint Document").read()
    walk(document, 0, len(document))
    if ole.openstream("Current User").read() != b"Current User":
        fail("Current User stream")

    summary = ole.openstream(SUMMARY).read()
    with open(golden_path, "rb") as golden:
        if summary != golden.read():
            fail("summary stream differs from its golden")
    byte_order, version, _, _ = struct.unpack_from("<HHHH", summary, 0)
    section_count = struct.unpack_from("<I", summary, 24)[0]
    if (byte_order, version, section_count) != (0xFFFE, 0, 2):
        fail("summary header")
    fmtid = uuid.UUID(bytes_le=summary[48:64])
    user_offset = struct.unpack_from("<I", summary, 64)[0]
    if fmtid != USER_DEFINED:
        fail("second section is %s" % fmtid)
    size, props = section_properties(summary, user_offset)
    if user_offset + size != len(summary):
        fail("user-defined section size")
    vt, code_page = struct.unpack_from("<IH", summary, props[1])
    if (vt, code_page) != (2, 1252):
        fail("code page property")
    count, pid, chars = struct.unpack_from("<III", summary, props[0])
    name = summary[props[0] + 12: props[0] + 12 + chars]
    if (count, pid, name) != (1, 2, b"_PID_GUID\0"):
        fail("dictionary %r" % ((count, pid, name),))
    vt, blob_size = struct.unpack_from("<II", summary, props[2])
    text = summary[props[2] + 8: props[2] + 8 + blob_size].decode("utf-16-le")
    if (vt, text) != (65, "{DB1AC964-E39C-11D2-A1EF-006097DA5689}\0"):
        fail("_PID_GUID blob %r" % text)
    print("olefile check passed: %d-byte document stream" % len(document))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
