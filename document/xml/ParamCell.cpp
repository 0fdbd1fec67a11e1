#include "document/xml/ParamCell.h"

#include "base/text/TextEncoding.h"

#include <windows.h>

#include <algorithm>

namespace {

// Stored values of "F" hold semicolons where the file has commas.
void StoreValueOf(const std::wstring& name, std::wstring& value)
{
    if (name.size() == 1 && name[0] == L'F')
        std::replace(value.begin(), value.end(), L',', L';');
}

} // namespace

CAttributes::CAttributes(const CAttributes& other)
    : strings_(other.strings_.begin(), other.strings_.begin() + other.count_), count_(other.count_)
{
}

CAttributes& CAttributes::operator=(const CAttributes& other)
{
    if (this != &other)
        Fill(other);
    return *this;
}

void CAttributes::Fill(const wchar_t* const* strings, int count)
{
    count_ = 0;
    if (!strings)
        return;
    for (int i = 0; count == 0 || i < count; ++i) {
        if (!strings[i])
            break;
        if (static_cast<size_t>(count_) == strings_.size())
            strings_.emplace_back();
        strings_[count_++] = strings[i];
    }
}

void CAttributes::Fill(const CAttributes& other)
{
    if (this == &other)
        return;
    if (strings_.size() < static_cast<size_t>(other.count_))
        strings_.resize(other.count_);
    for (int i = 0; i < other.count_; ++i)
        strings_[i] = other.strings_[i];
    count_ = other.count_;
}

void CAttributes::Append(const std::wstring& name, const std::wstring& value)
{
    if (strings_.size() < static_cast<size_t>(count_) + 2) {
        // Growing moves the strings, and name or value may be one of them.
        std::wstring newName = name, newValue = value;
        strings_.resize(count_ + 2);
        strings_[count_] = std::move(newName);
        strings_[count_ + 1] = std::move(newValue);
    } else {
        strings_[count_] = name;
        strings_[count_ + 1] = value;
    }
    count_ += 2;
}

std::wstring* CAttributes::NextPair()
{
    if (strings_.size() < static_cast<size_t>(count_) + 2)
        strings_.resize(count_ + 2);
    return &strings_[count_];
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
    SetAttributesUtf8(utf8Pairs, count);
}

void CNewParamCell::Restart(unsigned flags)
{
    flags_ = flags;
    text_.clear();
    attributes_.Clear();
}

void CNewParamCell::SetText(const wchar_t* text)
{
    if (flags_ & kKeepText)
        text_ = text ? text : L"";
}

void CNewParamCell::SetTextUtf8(const char* utf8)
{
    if (flags_ & kKeepText)
        AnsiToWide(text_, utf8, -1, CP_UTF8);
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
    int count = attributes_.GetStringCount();
    for (int i = 0; i + 1 < count; i += 2) {
        if (attributes_.GetString(i) == name) {
            attributes_.GetString(i + 1) = value;
            StoreValueOf(name, attributes_.GetString(i + 1));
            return;
        }
    }
    attributes_.Append(name, value);
    StoreValueOf(name, attributes_.GetString(count + 1));
}

void CNewParamCell::SetAttributeUtf8(const char* name, const char* value)
{
    SetAttributeUtf8(name, -1, value, -1);
}

void CNewParamCell::SetAttributeUtf8(const char* name, int nameLength, const char* value, int valueLength)
{
    if (!(flags_ & kKeepAttributes))
        return;
    std::wstring* pair = attributes_.NextPair();
    AnsiToWide(pair[0], name, nameLength, CP_UTF8);
    AnsiToWide(pair[1], value, valueLength, CP_UTF8);
    StorePendingPair(pair, attributes_.GetStringCount());
}

void CNewParamCell::AddParsedAttribute(const std::wstring& name, const wchar_t* value, size_t length)
{
    if (!(flags_ & kKeepAttributes))
        return;
    std::wstring* pair = attributes_.NextPair();
    pair[0] = name;
    pair[1].assign(value, length);
    StorePendingPair(pair, std::min(parsedFrom_, attributes_.GetStringCount()));
}

void CNewParamCell::SetAttributesUtf8(const char* const* utf8Pairs, int count)
{
    if (!utf8Pairs || !(flags_ & kKeepAttributes))
        return;
    for (int i = 0; count == 0 || i + 1 < count; i += 2) {
        if (!utf8Pairs[i])
            break;
        SetAttributeUtf8(utf8Pairs[i], utf8Pairs[i + 1] ? utf8Pairs[i + 1] : "");
    }
}

void CNewParamCell::StorePendingPair(std::wstring* pair, int count)
{
    StoreValueOf(pair[0], pair[1]);
    for (int i = 0; i + 1 < count; i += 2) {
        if (attributes_.GetString(i) == pair[0]) {
            // The swap leaves the old value's buffer in the spare slot.
            attributes_.GetString(i + 1).swap(pair[1]);
            return;
        }
    }
    attributes_.CommitPair();
}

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
    if (!other.text_.empty())
        SetText(other.text_.c_str());
    for (int i = 0; i < other.GetAttributeCount(); ++i)
        SetAttribute(other.GetAttributeName(i), other.GetAttributeValue(i));
}

bool CNewParamCell::HasContent() const
{
    return attributes_.GetStringCount() >= 2 || !text_.empty();
}

const std::wstring* CNewParamCell::FindAttribute(std::wstring_view name) const
{
    const int count = GetAttributeCount();
    const int start = nextFind_ < count ? nextFind_ : 0;
    for (int n = 0, i = start; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
        if (GetAttributeName(i) == name) {
            nextFind_ = i + 1;
            return &GetAttributeValue(i);
        }
    }
    return nullptr;
}
