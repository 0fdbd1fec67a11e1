/*
 * Lays out a property-set stream in two passes: header and section table with zero offsets first,
 * then the section bodies, whose start positions are patched into the table as they become known.
 * WritePptSummaryInformation builds two sections and writes them through a PptPropertyStorage on
 * the caller's writer. AddSection stores a copy, so a section has to be complete before it is
 * added.
 */
#include "report/ppt/PptPropertyStorage.h"

#include <string>

const GUID kFormatIdDocSummaryInformation = {
    0xd5cdd502, 0x2e9c, 0x101b, {0x93, 0x97, 0x08, 0x00, 0x2b, 0x2c, 0xf9, 0xae}};
const GUID kFormatIdUserDefinedProperties = {
    0xd5cdd505, 0x2e9c, 0x101b, {0x93, 0x97, 0x08, 0x00, 0x2b, 0x2c, 0xf9, 0xae}};

bool PptPropertyStorage::Write()
{
    writer_.WriteU16(byteOrder_).WriteU16(formatVersion_).WriteU16(systemId_[0]).WriteU16(systemId_[1]);
    WriteGuid(writer_, classId_);
    writer_.WriteU32(static_cast<uint32_t>(sections_.size()));

    // Stream positions of the zero offsets, in the order of sections_, so one index serves both
    // lists below.
    std::vector<int64_t> offsetFields;
    for (const PptPropertySection& section : sections_) {
        WriteGuid(writer_, section.FormatId());
        offsetFields.push_back(writer_.Tell());
        writer_.WriteU32(0);
    }
    for (size_t i = 0; i < sections_.size(); ++i) {
        const int64_t start = writer_.Tell();
        if (start < 0 || offsetFields[i] < 0)
            return false;
        // The second Seek returns to the section's start; without it the body would overwrite the
        // table after the patched field.
        writer_.Seek(offsetFields[i]).WriteU32(static_cast<uint32_t>(start)).Seek(start);
        sections_[i].Write(writer_);
    }
    return writer_.Ok();
}

bool WritePptSummaryInformation(PptStreamWriter& writer)
{
    PptPropertySection summary(kFormatIdDocSummaryInformation);

    PptPropertySection user(kFormatIdUserDefinedProperties);
    // VT_I2 1252, padded to 4 bytes.
    static const uint8_t codePage[8] = {0x02, 0x00, 0x00, 0x00, 0xE4, 0x04, 0x00, 0x00};
    user.AddProperty(1, codePage, sizeof codePage);

    PptPropertyDictionary names;
    names.SetName(2, L"_PID_GUID");

    // VT_BLOB holding the document GUID as UTF-16 text with its zero.
    static const wchar_t guidText[] = L"{DB1AC964-E39C-11D2-A1EF-006097DA5689}";
    const uint32_t textBytes = sizeof guidText;
    std::vector<uint8_t> blob(8 + textBytes);
    // The loop stores both words low byte first. The text is 38 characters and a zero, 78 bytes,
    // so the length goes out as 4E 00 00 00 and the blob takes 86 bytes.
    const uint32_t header[2] = {65, textBytes};
    for (int i = 0; i < 8; ++i)
        blob[i] = static_cast<uint8_t>(header[i / 4] >> (8 * (i % 4)));
    for (uint32_t i = 0; i < textBytes / 2; ++i) {
        blob[8 + 2 * i] = static_cast<uint8_t>(guidText[i]);
        blob[8 + 2 * i + 1] = static_cast<uint8_t>(guidText[i] >> 8);
    }
    user.AddProperty(2, blob.data(), static_cast<uint32_t>(blob.size()));
    user.AddDictionary(names);

    PptPropertyStorage storage(writer);
    storage.AddSection(summary);
    storage.AddSection(user);
    return storage.Write();
}
