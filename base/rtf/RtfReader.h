#pragma once
// Reads RTF from other programs: a tokenizer over the control-word table, a
// state stack for groups, the font and colour tables, and the text with its
// character formatting as runs. Paragraph formatting is not read. One
// reader per paste.

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CQVFile;

enum RtfReadResult : int {
    kRtfReadOk = 0,
    kRtfReadFailed = 3,   // an exception inside the reader
    kRtfReadTooDeep = 4,  // groups nested deeper than kRtfMaxGroupDepth
};

// Hostile input may open groups without end; each open group costs a slot.
constexpr int kRtfMaxGroupDepth = 1000;
// Font sizes are clamped to what the text model can draw.
constexpr int kRtfMinFontSize = 1;
constexpr int kRtfMaxFontSize = 1670;

enum RtfStateGiven : uint32_t {
    kRtfGivenSize = 0x1,
    kRtfGivenFont = 0x2,
    kRtfGivenColor = 0x4,
    kRtfGivenAttributes = 0x8,
};

struct RtfCharState {
    uint32_t given = kRtfGivenAttributes;
    int length = 0;  // characters, in a run record
    int size = 12;   // points
    int font = -1;   // font number
    int color = -1;  // colour index
    uint32_t flags = 0;  // RtfAttribute bits

    bool SameFormat(const RtfCharState& other) const
    {
        return size == other.size && font == other.font && color == other.color && flags == other.flags;
    }
};

struct RtfReadFont {
    std::string name;  // bytes as read
    uint8_t charset = 0;
    uint8_t family = 0;
};

class RtfReader {
public:
    RtfReader() = default;
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;

    // Reads the whole input; an RtfReadResult.
    int Read(CQVFile& input);

    const std::wstring& GetText() const { return text_; }
    // Each run covers its length of characters; the characters before the
    // first run took no formatting from the RTF.
    const std::vector<RtfCharState>& GetRuns() const { return runs_; }
    const std::map<int, RtfReadFont>& GetFonts() const { return fonts_; }
    const std::map<int, COLORREF>& GetColors() const { return colors_; }
    const RtfReadFont* FindFont(int number) const;
    bool FindColor(int index, COLORREF& color) const;

    // Token classes.
    enum TokenClass : int { kUnknownWord = 0, kGroup = 1, kText = 2, kControl = 3, kEnd = 4 };
    enum : int { kGroupBegin = 0, kGroupEnd = 1 };
    static constexpr int kNoParameter = -1000000;
    static constexpr int kTokenTextSize = 1024;

private:
    struct Token {
        int kind = kEnd;
        int major = 0;  // the byte of a text token; begin or end of a group
        int minor = 0;
        int parameter = kNoParameter;
        bool hasParameter = false;
        int textLength = 0;
        char text[kTokenTextSize] = {};
    };

    void Clear();
    int GetChar();
    void NextToken();
    void ReadControlWord(int first);
    void HandleToken();
    void OnText(unsigned char byte);
    void OnControl();
    void OnCharAttribute();
    void AppendChar(wchar_t c);
    void PushGroup();
    void PopGroup();
    void SaveStateForGroup();
    void MarkChanged() { changed_ = true; }
    // Skips the rest of the group that is open and closes it.
    void SkipGroup();
    void ReadFontTable();
    // Answers false when the font table has ended (its "}" read and handled).
    bool ReadFontEntry(bool braced);
    void ReadColorTable();
    // Reads to the end of depth groups open.
    void SkipNested(int depth);
    unsigned CodePageOfFont(int number) const;

    CQVFile* input_ = nullptr;  // not owned; set during Read
    std::vector<unsigned char> buffer_;
    size_t bufferPos_ = 0;
    bool inputEnded_ = false;
    Token token_;
    int pushedBack_ = -1;

    std::map<int, RtfReadFont> fonts_;
    std::map<int, COLORREF> colors_;
    std::wstring text_;
    int unicodeSkip_ = 1;
    int skipRemaining_ = 0;
    int leadByte_ = -1;  // first byte of a double-byte character still waiting for its second
    RtfCharState state_;
    std::vector<RtfCharState> runs_;
    bool changed_ = false;
    std::vector<std::optional<RtfCharState>> groups_;
};
