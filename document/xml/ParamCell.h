#pragma once
// The attributes and text of one element as read: what the tag table's
// handlers look at when the element begins and ends.

#include <string>
#include <string_view>
#include <vector>

// Names and values alternating: name at 2i, its value at 2i + 1.
class CAttributes {
public:
    CAttributes() = default;
    CAttributes(const CAttributes& other);
    CAttributes& operator=(const CAttributes& other);

    // The first count strings, or with count 0 those up to the first null
    // one; a null entry also ends a counted fill early. Empties the list first.
    void Fill(const wchar_t* const* strings, int count);
    void Fill(const CAttributes& other);
    void Clear() { count_ = 0; }
    void Append(const std::wstring& name, const std::wstring& value);

    int GetStringCount() const { return count_; }
    const std::wstring& GetString(int index) const { return strings_[index]; }
    std::wstring& GetString(int index) { return strings_[index]; }

    // The two strings after the last one in use, to be filled in place and
    // then taken into the list with CommitPair. They keep the buffers of
    // earlier contents, so a list refilled element after element stops
    // allocating once it has held its largest attributes.
    std::wstring* NextPair();
    void CommitPair() { count_ += 2; }

private:
    // Strings from count_ on are spare buffers, not part of the list.
    std::vector<std::wstring> strings_;
    int count_ = 0;
};

class CNewParamCell {
public:
    enum : unsigned {
        kKeepAttributes = 1,
        kKeepText = 2,
    };

    CNewParamCell(const wchar_t* text, const wchar_t* const* attributes, int count, unsigned flags);
    // attributes ends with a null entry.
    CNewParamCell(const wchar_t* text, const wchar_t* const* attributes, unsigned flags);
    // The parser's form: UTF-8 text and UTF-8 name and value pairs, count
    // strings in all (count 0: up to the first null entry).
    CNewParamCell(const char* utf8Text, const char* const* utf8Pairs, int count, unsigned flags);
    CNewParamCell(const CNewParamCell& other) = default;
    CNewParamCell& operator=(const CNewParamCell& other) = default;

    unsigned GetFlags() const { return flags_; }
    // Empty, with new flags; the buffers stay for the next contents.
    void Restart(unsigned flags);

    // The text to append to in place, or null when the cell keeps none.
    std::wstring* AppendableText() { return flags_ & kKeepText ? &text_ : nullptr; }
    void SetText(const wchar_t* text);
    void SetTextUtf8(const char* utf8);
    void AppendText(const std::wstring& text);
    const std::wstring& GetText() const { return text_; }

    // Replaces the value of an attribute of that name or appends the pair.
    // Under the name "F" every comma of the stored value becomes a semicolon.
    void SetAttribute(const std::wstring& name, const std::wstring& value);
    void SetAttributeUtf8(const char* name, const char* value);
    // The same for texts of given lengths in bytes (-1: up to a zero byte).
    void SetAttributeUtf8(const char* name, int nameLength, const char* value, int valueLength);
    // SetAttributeUtf8 for each pair, count strings in all (count 0: up to
    // the first null entry); a null value reads as empty.
    void SetAttributesUtf8(const char* const* utf8Pairs, int count);
    // The attributes the parser gives one element, which never names one
    // twice: a name is looked for only among those set before the first.
    void BeginParsedAttributes() { parsedFrom_ = attributes_.GetStringCount(); }
    void AddParsedAttribute(const std::wstring& name, const wchar_t* value, size_t length);

    void CopyFrom(const CNewParamCell& other);
    // The other's text (when it has one) and attribute values win.
    void MergeFrom(const CNewParamCell& other);
    bool HasContent() const;

    int GetAttributeCount() const { return attributes_.GetStringCount() / 2; }
    const std::wstring& GetAttributeName(int i) const { return attributes_.GetString(2 * i); }
    const std::wstring& GetAttributeValue(int i) const { return attributes_.GetString(2 * i + 1); }
    // The value of the named attribute, or null when it is absent.
    const std::wstring* FindAttribute(std::wstring_view name) const;
    const CAttributes& GetAttributes() const { return attributes_; }

private:
    // Stores the pair that NextPair holds: a new pair, or the value of the
    // attribute of the same name.
    // The same name is looked for among the first count strings.
    void StorePendingPair(std::wstring* pair, int count);

    unsigned flags_;
    int parsedFrom_ = 0;
    // Where the last found attribute stood: handlers mostly ask in the
    // file's order, so the next search starts after it.
    mutable int nextFind_ = 0;
    std::wstring text_;
    CAttributes attributes_;
};
