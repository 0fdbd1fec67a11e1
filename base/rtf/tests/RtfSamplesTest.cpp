// Writes RTF samples for a check by an independent reader (unrtf, run by
// check_rtf_samples.sh). With QUILLET_RTF_SAMPLES set the samples go to that
// folder; otherwise to a temporary one, and only our own reader checks them.

#include "base/rtf/RtfControlWords.h"
#include "RtfTestSupport.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    const char* file;
    std::wstring text;
    std::vector<RtfRunSpec> runs;
};

const Sample kSamples[] = {
    {"basic.rtf", L"a\tb\n", {{4, 10, 0, "Arial", 0, RGB(0, 0, 0)}}},
    {"formatted.rtf", L"bold italic under red big",
     {{4, 10, kRtfAttrBold, "Arial", 0, RGB(0, 0, 0)},
      {1, 10, 0, "Arial", 0, RGB(0, 0, 0)},
      {6, 10, kRtfAttrItalic, "Arial", 0, RGB(0, 0, 0)},
      {1, 10, 0, "Arial", 0, RGB(0, 0, 0)},
      {5, 10, kRtfAttrUnderline, "Arial", 0, RGB(0, 0, 0)},
      {1, 10, 0, "Arial", 0, RGB(0, 0, 0)},
      {3, 10, 0, "Arial", 0, RGB(255, 0, 0)},
      {4, 24, 0, "Times New Roman", 0, RGB(0, 0, 0)}}},
    // Chinese then Latin: the Latin text must follow the Chinese whole.
    {"unicode.rtf", L"caf\u00e9 \u4e2d\u6587Latin \uff01end",
     {{5, 10, 0, "Arial", 0, RGB(0, 0, 0)}, {2, 10, 0, "SimSun", 134, RGB(0, 0, 0)},
      {10, 10, 0, "Arial", 0, RGB(0, 0, 0)}}},
};

std::wstring SampleFolder(const TempFolder& temp)
{
    const wchar_t* folder = _wgetenv(L"QUILLET_RTF_SAMPLES");
    if (!folder || !*folder)
        return temp.Path();
    CreateDirectoryW(folder, nullptr);
    return folder;
}

}  // namespace

TEST(RtfSamples, WritesSamplesForAnIndependentReader)
{
    TempFolder temp;
    const std::wstring folder = SampleFolder(temp);
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const std::string rtf = WriteRtfRuns(sample.text, sample.runs);
        ASSERT_FALSE(rtf.empty());

        const std::wstring name(sample.file, sample.file + strlen(sample.file));
        const std::wstring path = folder + L"\\" + name;
        ASSERT_TRUE(WriteFileBytes(path, rtf));

        CQVFile written(path.c_str(), kQVFileRead | kQVFileBinary);
        ASSERT_TRUE(written.IsOpen());
        RtfReader reader;
        ASSERT_EQ(kRtfReadOk, reader.Read(written));
        EXPECT_EQ(sample.text, reader.GetText());
    }
}
