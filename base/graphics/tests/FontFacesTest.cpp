/*
 * Checks how font names are stored once and shared, how installed families are listed and found,
 * and how the fonts on the screen are enumerated. Interned names have stable addresses, so many
 * checks compare pointers and not just text. The family list and the index entries take their
 * names from the one shared storage, which ties the tests together.
 */
#include "base/graphics/FontFaces.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(CQVFontFaceStorage, InternStoresEachNameOnce)
{
    CQVFontFaceStorage storage;
    std::wstring arial = L"Arial";
    const wchar_t* first = storage.Intern(arial.c_str());
    ASSERT_NE(first, nullptr);
    // A different address from the caller's buffer shows that the storage holds its own copy.
    EXPECT_NE(first, arial.c_str());
    EXPECT_STREQ(first, L"Arial");
    EXPECT_EQ(storage.Intern(L"Arial"), first);

    // Interning is case-sensitive: arial is a second entry beside Arial, which makes the count 2.
    const wchar_t* lower = storage.Intern(L"arial");
    EXPECT_NE(lower, first);
    EXPECT_STREQ(lower, L"arial");
    EXPECT_EQ(storage.GetCount(), 2u);
    EXPECT_EQ(storage.Intern(nullptr), nullptr);
    EXPECT_STREQ(storage.Intern(L""), L"");
}

TEST(CQVFontFaceStorage, InternedPointersSurviveLaterInsertions)
{
    CQVFontFaceStorage storage;
    const wchar_t* middle = storage.Intern(L"Middle");
    std::vector<const wchar_t*> handed;
    // 7919 and 500 share no factor, so the index takes each value from 0 to 499 once, in scattered
    // order: 0, 419, 338 and so on. New names therefore arrive on both sides of Middle, and the
    // total is 500 + 1.
    for (int i = 0; i < 500; ++i)
        handed.push_back(storage.Intern((L"Face " + std::to_wstring((i * 7919) % 500)).c_str()));
    EXPECT_EQ(storage.GetCount(), 501u);
    EXPECT_STREQ(middle, L"Middle");
    EXPECT_EQ(storage.Intern(L"Middle"), middle);
    // The same formula yields the names in the same order, so handed[i] is the pointer first given
    // out for that name.
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(storage.Intern((L"Face " + std::to_wstring((i * 7919) % 500)).c_str()), handed[i]);
}

TEST(SystemFontList, FindsFamiliesByExactName)
{
    SystemFontList list;
    list.AddFamily(L"Times New Roman", kFontTrueType, ANSI_CHARSET);
    list.AddFamily(L"Arial", kFontTrueType, ANSI_CHARSET);
    list.AddFamily(L"arial", kFontDevice, ANSI_CHARSET);
    list.AddFamily(L"Courier New", kFontTrueType | kFontDevice, GREEK_CHARSET);
    // Taken before the later insertions and compared again at the end, to show that entries do not
    // move.
    const FontFamilyEntry* arial = list.Find(L"Arial");

    ASSERT_EQ(list.GetCount(), 4u);
    // The list is ordered by character code, not alphabetically: lower-case a comes after every
    // capital, so arial follows Times New Roman.
    const wchar_t* order[] = {L"Arial", L"Courier New", L"Times New Roman", L"arial"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_STREQ(list.GetAt(i).name, order[i]);

    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->name, CQVFontFaceStorage::Instance().Intern(L"Arial"));
    EXPECT_EQ(list.Find(L"Courier New")->typeFlags, static_cast<uint32_t>(kFontTrueType | kFontDevice));
    EXPECT_EQ(list.Find(L"arial")->typeFlags, static_cast<uint32_t>(kFontDevice));
    // A longer name that begins with a known family, or the same name in other case, must not
    // match.
    EXPECT_EQ(list.Find(L"Arial Black"), nullptr);
    EXPECT_EQ(list.Find(L"ARIAL"), nullptr);
    EXPECT_EQ(list.Find(L""), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);

    // Later insertions leave earlier entries where they were.
    for (int i = 0; i < 100; ++i)
        list.AddFamily((L"Face " + std::to_wstring(i)).c_str(), kFontTrueType, ANSI_CHARSET);
    EXPECT_EQ(list.Find(L"Arial"), arial);
}

TEST(SystemFontList, AddingAKnownFamilyAddsItsCharset)
{
    SystemFontList list;
    list.AddFamily(L"Arial", kFontTrueType, ANSI_CHARSET);
    // Flags are not combined: TrueType, then device, then TrueType ends as TrueType alone.
    // Charsets do accumulate, and the repeated ANSI charset is kept once.
    list.AddFamily(L"Arial", kFontDevice, RUSSIAN_CHARSET);
    list.AddFamily(L"Arial", kFontTrueType, ANSI_CHARSET);
    ASSERT_EQ(list.GetCount(), 1u);
    const FontFamilyEntry* arial = list.Find(L"Arial");
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->typeFlags, static_cast<uint32_t>(kFontTrueType));
    EXPECT_EQ(arial->charsets, (std::set<uint8_t>{ANSI_CHARSET, RUSSIAN_CHARSET}));
}

TEST(IndexEntry, HoldsInternedNameAndInstalledFont)
{
    SystemFontList list;
    list.AddFamily(L"Arial", kFontTrueType, ANSI_CHARSET);
    IndexEntry entry(list.Find(L"Arial"));
    EXPECT_EQ(entry.flag, 0);
    // Linking an entry to an installed font does not name it; the name stays null until SetName.
    EXPECT_EQ(entry.name, nullptr);
    EXPECT_EQ(entry.installedFont, list.Find(L"Arial"));

    std::wstring name = L"Liberation Sans";
    entry.SetName(name.c_str());
    EXPECT_NE(entry.name, name.c_str());
    EXPECT_EQ(entry.name, CQVFontFaceStorage::Instance().Intern(L"Liberation Sans"));

    IndexEntry missing;
    EXPECT_EQ(missing.installedFont, nullptr);
}

TEST(CharsetScriptTable, KeepsTheFirstNameOfEachCharset)
{
    CharsetScriptTable table;
    EXPECT_EQ(table.Get(RUSSIAN_CHARSET), nullptr);
    std::wstring cyrillic = L"Cyrillic";
    table.SetIfEmpty(RUSSIAN_CHARSET, cyrillic.c_str());
    // Changing the caller's string after the call shows that the table does not depend on that
    // buffer.
    cyrillic = L"changed";
    table.SetIfEmpty(RUSSIAN_CHARSET, L"Other");
    // 255 is the largest value a byte can hold, so the table has to reach the very end of the
    // charset range.
    table.SetIfEmpty(255, L"OEM/DOS");
    table.SetIfEmpty(ANSI_CHARSET, nullptr);
    EXPECT_STREQ(table.Get(RUSSIAN_CHARSET), L"Cyrillic");
    EXPECT_STREQ(table.Get(255), L"OEM/DOS");
    EXPECT_EQ(table.Get(ANSI_CHARSET), nullptr);
}

TEST(EnumerateAnsiFonts, AddsEachScreenFaceOnce)
{
    EXPECT_FALSE(EnumerateAnsiFonts(nullptr));

    // A name already in the vector must stay in front, since new faces are added behind it.
    std::vector<std::wstring> fonts = {L"Already Listed"};
    ASSERT_TRUE(EnumerateAnsiFonts(&fonts));
    EXPECT_GT(fonts.size(), 1u);
    EXPECT_EQ(fonts[0], L"Already Listed");
    // Needs Liberation Sans to be installed on the machine that runs the tests.
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), L"Liberation Sans"), fonts.end());

    // A second run adds nothing new.
    const size_t count = fonts.size();
    ASSERT_TRUE(EnumerateAnsiFonts(&fonts));
    EXPECT_EQ(fonts.size(), count);
    // Sorting a copy brings equal names together, so adjacent_find detects a repeat anywhere while
    // fonts keeps its own order.
    std::vector<std::wstring> sorted = fonts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}
