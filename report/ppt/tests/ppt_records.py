"""The presentation compound file as the host checks read it: its streams
and class id, and a record walker of our own."""
import struct
import sys

SUMMARY = "\x05DocumentSummaryInformation"
STREAMS = {"PowerPoint Document", "Current User", SUMMARY}
PPT97_CLSID = "64818D10-4F9B-11CF-86EA-00AA00B929E8"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check_streams(ole):
    """The three streams and the root's class id, as a PowerPoint 97 file has them."""
    names = {"/".join(entry) for entry in ole.listdir()}
    if names != STREAMS:
        fail("streams %r" % sorted(names))
    if ole.root.clsid != PPT97_CLSID:
        fail("root class id %s" % ole.root.clsid)


class Record:
    def __init__(self, data, at):
        word, self.type, self.length = struct.unpack_from("<HHI", data, at)
        self.version, self.instance = word & 0xF, word >> 4
        self.at, self.body, self.end = at, at + 8, at + 8 + self.length
        self.children = []


def walk(data, start, end):
    """The records between start and end; every container's length must be the sum of its children."""
    records, at = [], start
    while at < end:
        if at + 8 > end:
            fail("record header cut at %d" % at)
        record = Record(data, at)
        if record.end > end:
            fail("record %d at %d runs past its parent (%d > %d)" % (record.type, at, record.end, end))
        if record.version == 0xF:
            record.children = walk(data, record.body, record.end)
        records.append(record)
        at = record.end
    return records
