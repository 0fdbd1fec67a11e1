/*
 * Checks CNewParamCell, which holds the attributes and the text of an element, and CAttributes,
 * the flat list of name and value strings. The flags given at construction decide which parts a
 * cell takes, and what they exclude is dropped without an error. Attributes come as pairs ending
 * in null, through SetAttribute, by a merge or from the parser; a new value for a known name
 * replaces the old one, and commas in the value of "F" are found again as semicolons.
 */
#include "document/xml/ParamCell.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kBoth = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;

TEST(ParamCell, AttributeFStoresSemicolonsForCommas)
{
    CNewParamCell cell(L"", nullptr, kBoth);
    cell.SetAttribute(L"F", L"1,2.5,3");
    cell.SetAttribute(L"G", L"1,2");
    ASSERT_EQ(cell.GetAttributeCount(), 2);
    EXPECT_EQ(*cell.FindAttribute(L"F"), L"1;2.5;3");
    // The change is tied to the name "F"; the commas of other attributes stay as they are.
    EXPECT_EQ(*cell.FindAttribute(L"G"), L"1,2");
    EXPECT_EQ(cell.FindAttribute(L"f"), nullptr);  // names compare exactly
}

TEST(ParamCell, SetAttributeReplacesAnExistingValueInPlace)
{
    const wchar_t* pairs[] = {L"a", L"1", L"b", L"2", nullptr};
    CNewParamCell cell(L"t", pairs, kBoth);
    cell.SetAttribute(L"a", L"9");
    cell.SetAttribute(L"c", L"3");
    // Three and not four: "a" keeps its place at index 0 with the new value, and only the unknown
    // "c" is added at the end.
    ASSERT_EQ(cell.GetAttributeCount(), 3);
    EXPECT_EQ(cell.GetAttributeName(0), L"a");
    EXPECT_EQ(cell.GetAttributeValue(0), L"9");
    EXPECT_EQ(cell.GetAttributeName(2), L"c");
}

TEST(ParamCell, FillTakesCountOrStopsAtNull)
{
    const wchar_t* strings[] = {L"a", L"1", L"b", L"2", nullptr, L"c", L"3"};
    // The count is in strings, not pairs, and 0 means up to the null. A count of 7 still gives 4,
    // because the null at index 4 ends the list before "c".
    struct {
        int count;
        int expected;
    } cases[] = {{0, 4}, {2, 2}, {4, 4}, {7, 4}};
    for (const auto& c : cases) {
        CAttributes list;
        list.Fill(strings, c.count);
        EXPECT_EQ(list.GetStringCount(), c.expected) << c.count;
    }
    CAttributes list;
    list.Fill(strings, 2);
    list.Fill(strings + 2, 2);  // refilling empties first
    ASSERT_EQ(list.GetStringCount(), 2);
    EXPECT_EQ(list.GetString(0), L"b");
}

TEST(ParamCell, FlagsGuardTheirParts)
{
    const wchar_t* pairs[] = {L"a", L"1", nullptr};
    CNewParamCell textOnly(L"hello", pairs, CNewParamCell::kKeepText);
    // Without kKeepAttributes a later SetAttribute is ignored just like the pairs given to the
    // constructor.
    textOnly.SetAttribute(L"b", L"2");
    EXPECT_EQ(textOnly.GetAttributeCount(), 0);
    EXPECT_EQ(textOnly.GetText(), L"hello");

    CNewParamCell attributesOnly(L"hello", pairs, CNewParamCell::kKeepAttributes);
    attributesOnly.AppendText(L"more");
    EXPECT_EQ(attributesOnly.GetText(), L"");
    EXPECT_EQ(attributesOnly.GetAttributeCount(), 1);

    CNewParamCell copy(L"", nullptr, CNewParamCell::kKeepText);
    // The flags of the receiving cell decide: the source has an attribute, but a cell that keeps
    // only text takes only the text.
    copy.CopyFrom(CNewParamCell(L"x", pairs, kBoth));
    EXPECT_EQ(copy.GetText(), L"x");
    EXPECT_EQ(copy.GetAttributeCount(), 0);
}

TEST(ParamCell, MergeLetsTheOtherWin)
{
    const wchar_t* defaults[] = {L"a", L"1", L"b", L"2", nullptr};
    const wchar_t* read[] = {L"b", L"5", L"F", L"1,2", nullptr};
    CNewParamCell cell(L"default", defaults, kBoth);
    // The values read win over the defaults: "b" changes from 2 to 5, "F" is added and "a", which
    // the other cell lacks, stays.
    cell.MergeFrom(CNewParamCell(L"", read, kBoth));
    EXPECT_EQ(cell.GetText(), L"default");  // an empty text does not replace
    EXPECT_EQ(*cell.FindAttribute(L"a"), L"1");
    EXPECT_EQ(*cell.FindAttribute(L"b"), L"5");
    EXPECT_EQ(*cell.FindAttribute(L"F"), L"1;2");
    cell.MergeFrom(CNewParamCell(L"read", nullptr, kBoth));
    EXPECT_EQ(cell.GetText(), L"read");
}

TEST(ParamCell, ParserPairsAreDecodedFromUtf8)
{
    // The bytes c3 a9 are one character in UTF-8, so the value must come out four characters long,
    // not five.
    const char* pairs[] = {"Name", "caf\xc3\xa9", "F", "1,2,3", nullptr};
    CNewParamCell cell(nullptr, pairs, 0, kBoth);
    ASSERT_EQ(cell.GetAttributeCount(), 2);
    EXPECT_EQ(*cell.FindAttribute(L"Name"), L"caf\u00e9");
    EXPECT_EQ(*cell.FindAttribute(L"F"), L"1;2;3");
    // Neither attributes nor text means no content; either one alone is enough.
    EXPECT_FALSE(CNewParamCell(L"", nullptr, kBoth).HasContent());
    EXPECT_TRUE(cell.HasContent());
    EXPECT_TRUE(CNewParamCell(L"x", nullptr, kBoth).HasContent());
}

// The parser's attributes over a default: a default the file names takes
// the file's value, once; any name is found whatever the order asked in.
TEST(ParamCell, ParsedAttributesReplaceDefaultsAndAreFoundInAnyOrder)
{
    const wchar_t* defaults[] = {L"Kind", L"plain", L"Size", L"10", nullptr};
    CNewParamCell cell(nullptr, defaults, kBoth);
    cell.BeginParsedAttributes();
    const std::wstring names[] = {L"Name", L"Size", L"F", L"Angle"};
    const std::wstring values[] = {L"One", L"12", L"1,2", L"90"};
    for (int i = 0; i < 4; ++i)
        cell.AddParsedAttribute(names[i], values[i].c_str(), values[i].size());
    // Two defaults and four parsed attributes make five, because "Size" is in both and is held
    // once.
    ASSERT_EQ(cell.GetAttributeCount(), 5);
    // Asks against the stored order, for the same name twice running and for an absent name, so
    // that a search that goes on from its last hit would have to start over to pass.
    const struct {
        const wchar_t* name;
        const wchar_t* value;  // null: absent
    } asked[] = {{L"Angle", L"90"}, {L"Kind", L"plain"}, {L"Missing", nullptr}, {L"Size", L"12"},
                 {L"Size", L"12"},  {L"Name", L"One"},   {L"F", L"1;2"},      {L"Kind", L"plain"},
                 {L"Angle", L"90"}, {L"Missing", nullptr}};
    for (const auto& a : asked) {
        const std::wstring* found = cell.FindAttribute(a.name);
        EXPECT_EQ(found != nullptr, a.value != nullptr) << a.name;
        // EXPECT_EQ does not end the test, so the pointer is checked again before it is used.
        if (found && a.value)
            EXPECT_EQ(*found, a.value) << a.name;
    }
}

} // namespace
