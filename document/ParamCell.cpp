/*
 * Holds a tag's text together with its attributes, stored as one flat list in which each name is
 * followed by its value. The flags given at construction decide which of the two parts a cell
 * keeps, and the setters silently drop the other. Cells can be filled from wide or UTF-8 input,
 * copied, or merged so that one cell's values override another's.
 */
#include "document/ParamCell.h"

#include "base/TextEncoding.h"

#include <algorithm>

void CAttributes::Fill(const wchar_t* const* strings, int count)
{
    strings_.clear();
    if (!strings)
        return;
    // A count of 0 means the array ends with a null pointer. With a positive count a null still
    // ends it early.
    for (int i = 0; count == 0 || i < count; ++i) {
        if (!strings[i])
            break;
        strings_.emplace_back(strings[i]);
    }
}

void CAttributes::Append(const std::wstring& name, const std::wstring& value)
{
    strings_.push_back(name);
    strings_.push_back(value);
}

CNewParamCell::CNewParamCell(const wchar_t* text, const wchar_t* const* attributes, int count, unsigned flags)
    : flags_(flags)
{
    SetText(text);
    if (flags_ & kKeepAttributes)
        attributes_.Fill(attributes, count);
}

CNewParamCell::CNewParamCell(const wchar_t* text, const wchar_t* const* attributes, unsigned flags)
    : CNewParamCell(text, attributes, 0, flags)
{
}

CNewParamCell::CNewParamCell(const char* utf8Text, const char* const* utf8Pairs, int count, unsigned flags)
    : flags_(flags)
{
    SetTextUtf8(utf8Text);
    if (!utf8Pairs || !(flags_ & kKeepAttributes))
        return;
    // Steps by pairs: with a count of 5, the fifth string is a name without a value and is
    // ignored. With a count of 0, a null name ends the list.
    for (int i = 0; count == 0 || i + 1 < count; i += 2) {
        if (!utf8Pairs[i])
            break;
        // A null value becomes an empty one, so the name is still stored.
        const char* value = utf8Pairs[i + 1] ? utf8Pairs[i + 1] : "";
        SetAttributeUtf8(utf8Pairs[i], value);
    }
}

void CNewParamCell::SetText(const wchar_t* text)
{
    if (flags_ & kKeepText)
        text_ = text ? text : L"";
}

void CNewParamCell::SetTextUtf8(const char* utf8)
{
    if (flags_ & kKeepText)
        text_ = Utf8ToWide(utf8);
}

void CNewParamCell::AppendText(const std::wstring& text)
{
    if (flags_ & kKeepText)
        text_ += text;
}

void CNewParamCell::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    if (!(flags_ & kKeepAttributes))
        return;
    std::wstring stored = value;
    // The value of F is stored with semicolons for commas, so "1,5" is kept as "1;5" and readers
    // of this attribute meet only semicolons.
    if (name == L"F")
        std::replace(stored.begin(), stored.end(), L',', L';');
    // Replacing the value in place keeps names unique and their order unchanged; a new name goes
    // to the end.
    for (int i = 0; i + 1 < attributes_.GetStringCount(); i += 2) {
        if (attributes_.GetString(i) == name) {
            attributes_.GetString(i + 1) = stored;
            return;
        }
    }
    attributes_.Append(name, stored);
}

void CNewParamCell::SetAttributeUtf8(const char* name, const char* value)
{
    SetAttribute(Utf8ToWide(name), Utf8ToWide(value));
}

// The cell keeps its own flags, so a part they exclude ends up empty whatever the other cell
// holds.
void CNewParamCell::CopyFrom(const CNewParamCell& other)
{
    text_.clear();
    attributes_.Clear();
    if (flags_ & kKeepText)
        text_ = other.text_;
    if (flags_ & kKeepAttributes)
        attributes_.Fill(other.attributes_);
}

void CNewParamCell::MergeFrom(const CNewParamCell& other)
{
    // Empty text in the other cell leaves the present text alone, so a merge can override text but
    // not erase it.
    if (!other.text_.empty())
        SetText(other.text_.c_str());
    for (int i = 0; i < other.GetAttributeCount(); ++i)
        SetAttribute(other.GetAttributeName(i), other.GetAttributeValue(i));
}

bool CNewParamCell::HasContent() const
{
    // One complete pair is enough, even with an empty value; a lone name is not.
    return attributes_.GetStringCount() >= 2 || !text_.empty();
}

// The pointer leads into this cell's own storage and should not be held across a change to its
// attributes.
const std::wstring* CNewParamCell::FindAttribute(const std::wstring& name) const
{
    for (int i = 0; i < GetAttributeCount(); ++i) {
        if (GetAttributeName(i) == name)
            return &GetAttributeValue(i);
    }
    return nullptr;
}
