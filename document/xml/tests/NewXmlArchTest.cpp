// The archive itself: result codes and lines, its guards, the log file,
// progress, and the typed writers.

#include "XmlFixtures.h"
#include "base/win/ProgressInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NewXmlArch, SetErrorReportsTheCodesMessage)
{
    // A code without a message of its own, such as 20 or -3, is turned into the general code 13,
    // in the result as well as in the line.
    struct {
        int code;
        int result;
        const wchar_t* line;
    } cases[] = {
        {1, 1, L"Error: The parser is terminated.\r\n"},
        {6, 6, L"Error: Can't open file.\r\n"},
        {8, 8, L"Error: Parsing error occures.\r\n"},
        {11, 11, L"Error: This file contains an element that exists not on it's place. Tessaform has ignored the "
                 L"missplaced element.\r\n"},
        {12, 12, L"Error: Required attribute is missing\r\n"},
        {13, 13, L"Error: An unknown error occures.\r\n"},
        {20, 13, L"Error: An unknown error occures.\r\n"},
        {-3, 13, L"Error: An unknown error occures.\r\n"},
    };
    for (const auto& c : cases) {
        // Each case needs a new archive, since SetError(0) resets the code but keeps the lines
        // already collected.
        CNewXmlArch archive(L"", kXmlModeNone, false);
        archive.SetError(c.code);
        EXPECT_EQ(archive.GetResultCode(), c.result) << c.code;
        EXPECT_EQ(archive.GetErrorText(), c.line) << c.code;
        EXPECT_EQ(archive.GetWarningText(), L"");
        archive.SetError(0);
        EXPECT_EQ(archive.GetResultCode(), 0);
        EXPECT_EQ(archive.GetErrorText(), c.line);  // clearing adds no line
    }
}

TEST(NewXmlArch, WarningsLeaveTheCodeAlone)
{
    CNewXmlArch archive(L"", kXmlModeNone, false);
    // Of these three codes only 10 leaves a line; 0 and 14 add nothing, and neither do the null
    // lines below.
    archive.AddWarningCode(10);
    archive.AddWarningCode(0);
    archive.AddWarningCode(14);
    archive.AddWarningLine(L"own text");
    archive.AddWarningLine(nullptr);
    archive.AddErrorLine(nullptr);
    EXPECT_EQ(archive.GetResultCode(), 0);
    EXPECT_EQ(archive.GetWarningText(), L"Warning: This file contains a duplicate of an element that can exist only "
                                        L"once. Tessaform has ignored the duplicate element.\r\nWarning: own text\r\n");
    EXPECT_EQ(archive.GetErrorText(), L"");
    // A line of the caller's own carries no code, so the result becomes the general 13, whereas
    // the null line above left it at 0.
    archive.AddErrorLine(L"x");
    EXPECT_EQ(archive.GetResultCode(), 13);
    // Outside a parse there is no position, and both numbers are -1.
    EXPECT_EQ(archive.GetLineNumber(), -1);
    EXPECT_EQ(archive.GetColumnNumber(), -1);
}

TEST(NewXmlArch, ParseRefusesWhatItCannotDo)
{
    // Each block builds an archive that lacks one thing a parse needs. The codes tell the cases
    // apart: 7 for an archive that writes, 5 for a tag table that is absent or has no owner, 6 for
    // a file that cannot be opened.
    TempFolder folder;
    std::wstring good = CopyFixture(folder, L"tiny.xml");
    {
        CNewXmlArch writer(folder.File(L"out.xml").c_str(), kXmlModeWrite, false);
        EXPECT_TRUE(writer.IsWriting());
        EXPECT_EQ(writer.Parse(nullptr), 7);
        EXPECT_EQ(writer.GetErrorText(), L"Error: Can't process command.\r\n");
    }
    {
        CNewXmlArch writer(folder.File(L"no\\such\\folder\\out.xml").c_str(), kXmlModeWrite, false);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(writer.GetResultCode(), 6);  // a writer learns it too
    }
    {
        CNewXmlArch reader(good.c_str(), kXmlModeRead, false);
        EXPECT_EQ(reader.Parse(nullptr), 5);  // no tag table
        EXPECT_FALSE(reader.AskTagTable());
    }
    {
        TestTags tags;
        tags.SetOwner(nullptr);
        CNewXmlArch reader(good.c_str(), kXmlModeRead, false);
        reader.SetTagTable(&tags);
        // AskTagTable accepts this table although Parse refuses it, so its answer alone does not
        // mean that a parse can run.
        EXPECT_TRUE(reader.AskTagTable());
        EXPECT_EQ(reader.Parse(nullptr), 5);  // a table without owner
    }
    {
        TestTags tags;
        std::wstring missing = folder.File(L"missing.xml");
        CNewXmlArch reader(missing.c_str(), kXmlModeRead, false);
        EXPECT_FALSE(reader.IsOpen());
        // The failure is known as soon as the archive is constructed. Parse then reports 6 again,
        // yet the error text holds the message only once.
        EXPECT_EQ(reader.GetResultCode(), 6);
        reader.SetTagTable(&tags);
        EXPECT_EQ(reader.Parse(nullptr), 6);
        EXPECT_EQ(reader.GetErrorText(), L"Error: Can't open file.\r\n");
        EXPECT_EQ(reader.GetFileName(), missing);

        // Once the file is there, the next parse opens it.
        WriteFileBytes(missing, "<Doc/>");
        reader.SetTagTable(&tags);
        EXPECT_EQ(reader.Parse(nullptr), 0);
        // An empty element reaches the handlers as a start and an end, like any other.
        EXPECT_EQ(tags.events, (std::vector<std::wstring>{L"+Doc", L"-Doc"}));
    }
}

TEST(NewXmlArch, OneParseAtATime)
{
    TempFolder folder;
    std::wstring path = CopyFixture(folder, L"wellformed.xml");
    TestTags outer;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    // Starts at a value Parse is not expected to return, so that a handler that never ran is
    // noticed.
    int innerResult = -1;
    bool parsing = false;
    int depth = 0;
    // Runs in the middle of the outer parse. The inner archive is a separate object with its own
    // tag table and is refused all the same, so the guard holds across archives and a handler
    // cannot read a second file through one.
    outer.atTitle = [&] {
        parsing = archive.IsParsing();
        depth = archive.GetDepth();
        TestTags innerTags;
        CNewXmlArch inner(path.c_str(), kXmlModeRead, false);
        inner.SetTagTable(&innerTags);
        innerResult = inner.Parse(nullptr);
    };
    archive.SetTagTable(&outer);
    EXPECT_EQ(archive.Parse(nullptr), 0);
    EXPECT_EQ(innerResult, 7);
    EXPECT_TRUE(parsing);
    // Doc, Section and Title are open when the handler runs.
    EXPECT_EQ(depth, 3);
    EXPECT_FALSE(archive.IsParsing());
    EXPECT_EQ(outer.events.size(), 10u);  // the outer parse went on undisturbed
}

TEST(NewXmlArch, LogFileBesideTheFileHoldsTheLines)
{
    TempFolder folder;
    std::wstring kvd = folder.File(L"a.kvd");
    // The fixture is stored under another extension because the log takes the file's name with
    // that extension replaced: a.kvd gives a.xlog.
    WriteFileBytes(kvd, ReadFileBytes(CopyFixture(folder, L"misplaced.xml")));
    ReadResult r = ReadWithTestTags(kvd, true);
    // Skipped elements are warnings, so the result stays 0 while the log receives its lines.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadFileBytes(folder.File(L"a.xlog")), "Warning [line 4]: Misplaced tag Section is ignored.\r\n"
                                                     "Warning [line 10]: Misplaced tag Title is ignored.\r\n");

    // Without any line the log goes away on close.
    std::wstring clean = folder.File(L"b.kvd");
    WriteFileBytes(clean, ReadFileBytes(CopyFixture(folder, L"wellformed.xml")));
    EXPECT_EQ(ReadWithTestTags(clean, true).code, 0);
    // GetFileAttributesW gives this value for a path that does not exist, so no empty log is left
    // behind.
    EXPECT_EQ(GetFileAttributesW(folder.File(L"b.xlog").c_str()), INVALID_FILE_ATTRIBUTES);

    // Loading without the flag writes no log.
    std::wstring quiet = folder.File(L"c.kvd");
    WriteFileBytes(quiet, ReadFileBytes(kvd));
    ReadWithTestTags(quiet, false);
    EXPECT_EQ(GetFileAttributesW(folder.File(L"c.xlog").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(NewXmlArch, LogNameCutsOnlyTheFilesOwnExtension)
{
    TempFolder folder;
    // The folder has a dot and the file has none: a cut at the last dot of the whole path would
    // turn dir.x\plain into dir.xlog, outside the folder.
    CreateDirectoryW(folder.File(L"dir.x").c_str(), nullptr);
    CNewXmlArch archive(L"", kXmlModeNone, false);
    ASSERT_TRUE(archive.OpenLog(folder.File(L"dir.x\\plain").c_str()));
    archive.AddWarningLine(L"w");
    archive.CloseLog();
    EXPECT_EQ(ReadFileBytes(folder.File(L"dir.x\\plain.xlog")), "Warning: w\r\n");
    // A dot that starts the name does not begin an extension; cutting there would leave only
    // ".xlog". The same archive opens a second log here, and the line of the first must not appear
    // in it.
    ASSERT_TRUE(archive.OpenLog(folder.File(L"dir.x\\.hidden").c_str()));
    archive.AddErrorLine(L"e");
    archive.CloseLog();
    EXPECT_EQ(ReadFileBytes(folder.File(L"dir.x\\.hidden.xlog")), "Error: e\r\n");
}

// A bar of 1000 steps that counts its moves and fails the test when a move does not go forward.
// StepIt does nothing, so progress reported through it would not be seen.
class RecordingBar : public CQVProgressInterface {
public:
    void StepIt() override {}
    int GetPos() override { return pos; }
    void SetPos(int position) override
    {
        // Strictly greater: setting the same position again is a failure too, because it would be
        // a move without progress.
        EXPECT_GT(position, pos);
        pos = position;
        ++moves;
    }
    int GetUpperLimit() override { return 1000; }
    int pos = 0;
    int moves = 0;
};

TEST(NewXmlArch, ProgressMovesOnceAChunkAtMostAHundredTimes)
{
    TempFolder folder;
    std::string text = "<Doc>\n";
    for (int i = 0; i < 2000; ++i)
        text += "\t<Section Name='s" + std::to_string(i) + "'><Note>n</Note></Section>\n";
    text += "</Doc>\n";
    std::wstring path = folder.File(L"big.xml");
    WriteFileBytes(path, text);
    TestTags tags;
    RecordingBar bar;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(&bar), 0);
    // Two events for Doc and four for each section: the start and end of Section and of Note.
    EXPECT_EQ(tags.events.size(), 2u + 2000u * 4u);
    EXPECT_EQ(bar.pos, 1000);
    // Forward only (RecordingBar), with each chunk the parser takes.
    const int chunks = int((text.size() - 8 + CNewXmlArch::kChunkSize - 1) / CNewXmlArch::kChunkSize);
    // With a single chunk the count below could not tell a move for each chunk from a single move
    // at the end.
    ASSERT_GE(chunks, 2);
    EXPECT_EQ(bar.moves, std::min(chunks, 100));
}

TEST(NewXmlArch, ASmallFileMovesTheBarOnce)
{
    TempFolder folder;
    std::wstring path = folder.File(L"small.xml");
    WriteFileBytes(path, "<Doc>\n\t<Section Name='s'><Note>n</Note></Section>\n</Doc>\n");
    TestTags tags;
    RecordingBar bar;
    CNewXmlArch archive(path.c_str(), kXmlModeRead, false);
    archive.SetTagTable(&tags);
    EXPECT_EQ(archive.Parse(&bar), 0);
    EXPECT_EQ(bar.pos, 1000);
    EXPECT_EQ(bar.moves, 1) << "each move redraws the bar";
}

TEST(NewXmlArch, WritersGiveTheFileForm)
{
    TempFolder folder;
    std::wstring path = folder.File(L"out.xml");
    {
        // The writer lives in a block of its own, so that it is gone before the file is read back.
        CNewXmlArch w(path.c_str(), kXmlModeWrite, false);
        ASSERT_TRUE(w.IsOpen());
        const unsigned char blob[] = {1, 2, 3, 4};
        // StartElement leaves the tag open for attributes. CloseStartTag or EndEmptyElement has to
        // end it before any content or another element follows.
        w.StartElement(L"Doc");
        w.WriteAttribute(L"S", std::wstring(L"a'b\"c&<>\u00e9"));
        // A wide literal needs an overload of its own: a pointer converts to bool more readily
        // than to std::wstring, and the file would then say W='TRUE'.
        w.WriteAttribute(L"W", L"wide");
        w.WriteAttribute(L"A", "ansi");
        w.WriteAttribute(L"D", 2.5);
        w.WriteAttribute(L"Fl", 3.0f);
        w.WriteAttribute(L"I", -7);
        w.WriteAttribute(L"H", static_cast<short>(-2));
        w.WriteAttribute(L"L", 123456L);
        w.WriteAttribute(L"C", 'x');
        w.WriteAttribute(L"B", true);
        w.WriteAttribute(L"Z", false);
        // Bytes are written as Base64: 1, 2, 3 give AQID, and the fourth byte gives BA with two
        // padding signs.
        w.WriteAttribute(L"Blob", blob, 4);
        // A null text and a blob of length 0 leave out the whole attribute, name included; the
        // expected start tag ends after Blob.
        w.WriteAttribute(L"NoText", static_cast<const wchar_t*>(nullptr));
        w.WriteAttribute(L"NoBlob", blob, 0);
        w.CloseStartTag();
        w.NewLine();
        EXPECT_EQ(w.GetDepth(), 1);
        w.WriteElement(L"N", 5);
        w.WriteElement(L"T", std::wstring(L"x<y"));
        // The conversion makes 255 a true before the call, and it is written as the word TRUE
        // rather than a number.
        w.WriteElement(L"Bool", static_cast<bool>(255));
        w.WriteElement(L"Dbl", 100.0);
        w.WriteElement(L"Bin", blob, 3);
        w.StartElement(L"Empty");
        w.EndEmptyElement();
        w.StartElement(L"V");
        w.CloseStartTag();
        w.NewLine();
        // The value stands on its own line two tabs in, one for Doc and one for V; without the
        // NewLine calls it would share a line with the tags.
        w.WriteValue(0.125);
        w.NewLine();
        w.EndElement(L"V");
        w.EndElement(L"Doc");
        EXPECT_EQ(w.GetDepth(), 0);
        // The end tag is written even though nothing is open, so pairing starts and ends is up to
        // the caller.
        w.EndElement(L"Extra");  // depth never goes below 0
        EXPECT_EQ(w.GetDepth(), 0);
    }
    EXPECT_EQ(ReadFileBytes(path),
              "<Doc S='a&apos;b&quot;c&amp;&lt;&gt;&#xE9;' W='wide' A='ansi' D='2.5' Fl='3' I='-7' H='-2' L='123456' "
              "C='x' B='TRUE' Z='FALSE' Blob='AQIDBA=='>\r\n"
              "\t<N>5</N>\r\n"
              "\t<T>x&lt;y</T>\r\n"
              "\t<Bool>TRUE</Bool>\r\n"
              "\t<Dbl>100</Dbl>\r\n"
              "\t<Bin>AQID</Bin>\r\n"
              "\t<Empty/>\r\n"
              "\t<V>\r\n"
              "\t\t0.125\r\n"
              "\t</V>\r\n"
              "</Doc>\r\n"
              "</Extra>\r\n");
}

TEST(NewXmlArch, WrittenTextReadsBackUnchanged)
{
    TempFolder folder;
    std::wstring path = folder.File(L"round.xml");
    // Holds both kinds of quotes, an ampersand, angle brackets, a letter outside ASCII and a
    // character of two 16-bit units. It is written once as an attribute and once as text, because
    // the two are escaped by different rules.
    const std::wstring name = L"Tom's \"caf\u00e9\" & <bar> \U0001F600";
    {
        CNewXmlArch w(path.c_str(), kXmlModeWrite, false);
        w.StartElement(L"Doc");
        w.CloseStartTag();
        w.NewLine();
        w.StartElement(L"Section");
        w.WriteAttribute(L"Name", name);
        w.CloseStartTag();
        w.NewLine();
        w.WriteElement(L"Title", name);
        w.EndElement(L"Section");
        w.EndElement(L"Doc");
    }
    ReadResult r = ReadWithTestTags(path);
    EXPECT_EQ(r.code, 0) << r.errors;
    // Kind=plain was never written: it is the default that the tag table adds before the
    // attributes read from the file.
    EXPECT_EQ(r.events, (std::vector<std::wstring>{L"+Doc", L"+Section Kind=plain Name=" + name, L"+Title",
                                                    L"-Title=" + name, L"-Section", L"-Doc"}));
}

} // namespace
