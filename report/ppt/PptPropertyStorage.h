#pragma once
// An OLE property-set stream: header, section table and sections, written
// through the stream's writer.

#include "report/ppt/PptPropertySection.h"
#include "report/ppt/PptStreamWriter.h"

#include <vector>

class PptPropertyStorage {
public:
    // writer: not owned, outlives this.
    explicit PptPropertyStorage(PptStreamWriter& writer) : writer_(writer) {}

    void AddSection(const PptPropertySection& section) { sections_.push_back(section); }
    // Writes the whole stream from the writer's position; false when the stream failed.
    bool Write();

private:
    PptStreamWriter& writer_;
    std::vector<PptPropertySection> sections_;
    uint16_t byteOrder_ = 0xFFFE;
    uint16_t formatVersion_ = 0;
    uint16_t systemId_[2] = {4, 2};
    GUID classId_ = {};
};

// The presentation's "\005DocumentSummaryInformation" content: an empty
// document-summary section and a user-defined section with the code page and
// the document GUID under "_PID_GUID".
bool WritePptSummaryInformation(PptStreamWriter& writer);

extern const GUID kFormatIdDocSummaryInformation;
extern const GUID kFormatIdUserDefinedProperties;
