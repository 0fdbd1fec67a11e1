// The default-settings scripts: REGEDIT4 text read whole before anything is
// written, every value kind, and the faults that make a script write nothing.

#include "framework/SettingsScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// These tests take default settings through their three forms: REGEDIT4 text, a SettingsScript in
// memory and a tree in the registry. Parse hands this section to the parser as the bound that keys
// in a text must stay within, and the tests then compare the parsed keys and values or the
// reported line. Value data is held as raw registry bytes, with WideData building the text ones.
// The two tests that write to the registry share one scratch key above this section and delete it
// at both ends, so they must not run at the same time.
const std::wstring kSection = L"Software\\Quorvan Test\\ScriptTest\\Settings";

bool Parse(const std::string& text, SettingsScript& script, SettingsScriptError* error = nullptr)
{
    // Passing the size along with the pointer lets a NUL inside the text reach the parser instead
    // of ending the script early.
    return ParseSettingsScript(text.data(), text.size(), kSection, script, error);
}

std::vector<uint8_t> WideData(const std::wstring& text)
{
    // The data includes the terminator, as registry strings do: "default" gives 8 units, 16 bytes.
    // NULs inside the text are counted by size(), so a list of 'a', 0, 'b', 0 gets its closing
    // empty entry from the terminator added here.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    return std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

TEST(SettingsScriptTest, ReadsEveryValueKindWithContinuedHexLines)
{
    // The text mixes CR LF with bare LF, upper and lower case hex digits, and a hex list continued
    // by a backslash on an indented line; all of these must be accepted.
    const std::string text =
        "REGEDIT4\r\n"
        "\r\n"
        "; defaults\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Quorvan Test\\ScriptTest\\Settings]\r\n"
        "@=\"default\"\r\n"
        "\"Text\"=\"a \\\"quoted\\\" C:\\\\path\"\r\n"
        "\"Number\"=dword:0001abCD\r\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings\\Bars\\Bar-59392]\n"
        "\"Bytes\"=hex:00,01,\\\n"
        "  fe,FF\n"
        "\"Expand\"=hex(2):25,41,25,00\n"
        "\"Words\"=hex(7):61,00,62,00,00\n"
        "\"Empty\"=hex:\n";
    SettingsScript script;
    SettingsScriptError error;
    ASSERT_TRUE(Parse(text, script, &error)) << error.line;
    ASSERT_EQ(2u, script.keys.size());
    // The key is matched to the section without regard to case, but its path keeps the spelling of
    // the script.
    EXPECT_EQ(L"SOFTWARE\\Quorvan Test\\ScriptTest\\Settings", script.keys[0].path);
    EXPECT_EQ(L"Software\\Quorvan Test\\ScriptTest\\Settings\\Bars\\Bar-59392", script.keys[1].path);

    const DWORD number = 0x0001abcd;
    const auto* numberBytes = reinterpret_cast<const uint8_t*>(&number);
    // The script gives the hex(2) and hex(7) data as one byte per character, and the parser must
    // widen it: 25,41,25,00 is 4 bytes in the text and 8 in the value. Plain hex data stays byte
    // for byte.
    const struct {
        size_t key;
        std::wstring name;
        DWORD type;
        std::vector<uint8_t> data;
    } rows[] = {
        {0, L"", REG_SZ, WideData(L"default")},
        {0, L"Text", REG_SZ, WideData(L"a \"quoted\" C:\\path")},
        {0, L"Number", REG_DWORD, std::vector<uint8_t>(numberBytes, numberBytes + 4)},
        {1, L"Bytes", REG_BINARY, {0x00, 0x01, 0xfe, 0xff}},
        {1, L"Expand", REG_EXPAND_SZ, WideData(L"%A%")},
        {1, L"Words", REG_MULTI_SZ, WideData(std::wstring{L'a', L'\0', L'b', L'\0'})},
        {1, L"Empty", REG_BINARY, {}},
    };
    // One running position per key, so the rows of a key must stand in the order of its values in
    // the script.
    size_t index[2] = {0, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        ASSERT_LT(index[row.key], script.keys[row.key].values.size());
        const SettingsScriptValue& value = script.keys[row.key].values[index[row.key]++];
        EXPECT_EQ(row.name, value.name);
        EXPECT_EQ(row.type, value.type);
        EXPECT_EQ(row.data, value.data);
    }
    // The loop only proves that the listed values are there; the counts rule out extra ones.
    EXPECT_EQ(3u, script.keys[0].values.size());
    EXPECT_EQ(4u, script.keys[1].values.size());
}

TEST(SettingsScriptTest, AFaultAnywhereReadsNothingAndNamesItsLine)
{
    using namespace std::string_literals;
    const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings]\r\n"
                             "\"Kept\"=dword:00000001\r\n";
    // "SettingsOther" begins with the section's name, so a plain prefix comparison would let it
    // in; the match has to end at a path separator. The rows with a NUL need the s suffix, because
    // a plain literal would be cut at the NUL when joined to the head.
    const struct {
        const char* name;
        std::string text;
        int line;
    } rows[] = {
        {"no header", "REGEDIT5\r\n[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings]\r\n", 1},
        {"empty text", "", 0},
        {"only comments", "; nothing\r\n", 0},
        {"another root", head + "[HKEY_LOCAL_MACHINE\\Software\\Quorvan Test\\ScriptTest\\Settings]\r\n", 5},
        {"outside the section", head + "[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\SettingsOther]\r\n", 5},
        {"above the section", head + "[HKEY_CURRENT_USER\\Software\\Quorvan Test]\r\n", 5},
        {"key deletion", head + "[-HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings]\r\n", 5},
        {"unclosed key", head + "[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings\r\n", 5},
        {"value before a key", "REGEDIT4\r\n\"Early\"=dword:00000001\r\n", 2},
        {"value deletion", head + "\"Gone\"=-\r\n", 5},
        {"dword with a bad digit", head + "\"N\"=dword:0000000g\r\n", 5},
        {"dword too long", head + "\"N\"=dword:000000001\r\n", 5},
        {"empty dword", head + "\"N\"=dword:\r\n", 5},
        {"hex byte of one digit", head + "\"B\"=hex:1,02\r\n", 5},
        {"hex list ending in a comma", head + "\"B\"=hex:01,\r\n", 5},
        {"hex of a bad type", head + "\"B\"=hex(z):01\r\n", 5},
        {"unterminated text", head + "\"T\"=\"open\r\n", 5},
        {"unknown escape", head + "\"T\"=\"a\\tb\"\r\n", 5},
        {"text after the quote", head + "\"T\"=\"a\" b\r\n", 5},
        {"unknown kind", head + "\"T\"=qword:01\r\n", 5},
        {"no equals sign", head + "\"T\" \"a\"\r\n", 5},
        {"a bare line", head + "junk\r\n", 5},
        {"NUL inside a key path",
         head + "[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings\\Key\0Other]\r\n"
                "\"V\"=dword:00000001\r\n"s,
         5},
        {"NUL inside a value name", head + "\"A\0B\"=dword:00000001\r\n"s, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsScript script;
        // A marker key that must survive the failed parse, showing that the output is neither
        // cleared nor partly filled.
        script.keys.push_back(SettingsScriptKey{L"untouched", {}});
        SettingsScriptError error;
        EXPECT_FALSE(Parse(row.text, script, &error));
        EXPECT_EQ(row.line, error.line);
        EXPECT_FALSE(error.message.empty());
        ASSERT_EQ(1u, script.keys.size()) << "the output is left as it was";
        EXPECT_EQ(L"untouched", script.keys[0].path);
    }
}

TEST(SettingsScriptTest, AnEmptySectionAcceptsNoKey)
{
    // An empty section is a prefix of every path, so it has to be refused outright rather than
    // allow any key under the root. Parse can't be used here, as it always passes kSection.
    const std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n";
    SettingsScript script;
    EXPECT_FALSE(ParseSettingsScript(text.data(), text.size(), L"", script));
}

TEST(SettingsScriptTest, WritesEveryKeyAndValueBelowTheRoot)
{
    // The tree is also deleted up front, because a failed ASSERT leaves the test before the delete
    // at its end and would hand old values to the next run.
    const std::wstring scratch = L"Software\\Quorvan Test\\ScriptTest";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
    // Only the deepest key is named, so writing must create Settings and A on the way to B.
    const std::string text = "REGEDIT4\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Quorvan Test\\ScriptTest\\Settings\\A\\B]\r\n"
                             "@=\"deep\"\r\n"
                             "\"N\"=dword:00000102\r\n"
                             "\"Bin\"=hex:0a,0b\r\n";
    SettingsScript script;
    ASSERT_TRUE(Parse(text, script));
    ASSERT_TRUE(WriteSettingsScript(HKEY_CURRENT_USER, script));

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, (kSection + L"\\A\\B").c_str(), 0, KEY_READ, &key));
    wchar_t textValue[32] = {};
    DWORD size = sizeof(textValue);
    DWORD type = 0;
    // A null value name asks for the key's default value, which is the one the script writes as @.
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(textValue), &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_STREQ(L"deep", textValue);
    DWORD number = 0;
    // The query replaces size with the length it returned, so it must be set to the buffer's
    // capacity again before each call.
    size = sizeof(number);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, L"N", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(0x102u, number);
    BYTE bytes[4] = {};
    size = sizeof(bytes);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, L"Bin", nullptr, &type, bytes, &size));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    // The buffer has 4 bytes, so a length of 2 shows that the value was stored without padding.
    EXPECT_EQ(2u, size);
    EXPECT_EQ(0x0a, bytes[0]);
    EXPECT_EQ(0x0b, bytes[1]);
    ::RegCloseKey(key);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
}

// The registry as a script and back: what the default layouts are made of.
TEST(SettingsScriptTest, ARegistryTreeReadAndFormattedParsesBackValueForValue)
{
    const std::wstring scratch = L"Software\\Quorvan Test\\ScriptTest";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
    // At two digits and a comma per byte, 300 bytes need about 900 characters, which forces the
    // list over many continued lines. The values step by 7 and wrap at 256, so a byte lost or
    // doubled at a line break shows.
    std::vector<uint8_t> longBinary(300);
    for (size_t i = 0; i < longBinary.size(); ++i)
        longBinary[i] = static_cast<uint8_t>(i * 7);
    const uint64_t big = 0x0102030405060708ull;
    const auto* bigBytes = reinterpret_cast<const uint8_t*>(&big);
    const DWORD number = 0xfedc0001;
    const auto* numberBytes = reinterpret_cast<const uint8_t*>(&number);
    SettingsScript written;
    // The values are picked for what is hard to put into a line of text: quotes and backslashes in
    // a name, a line break inside a string, empty data, and a type with eight bytes that all
    // differ.
    written.keys.push_back(SettingsScriptKey{kSection, {
        {L"", REG_SZ, WideData(L"default")},
        {L"Quoted \"name\" \\ here", REG_SZ, WideData(L"C:\\a \"b\"")},
        {L"Number", REG_DWORD, std::vector<uint8_t>(numberBytes, numberBytes + 4)},
        {L"Long", REG_BINARY, longBinary},
        {L"Empty", REG_BINARY, {}},
        {L"Two lines", REG_SZ, WideData(L"one\r\ntwo")},
        {L"Expand", REG_EXPAND_SZ, WideData(L"%TEMP%\\x")},
        {L"Words", REG_MULTI_SZ, WideData(std::wstring{L'a', L'\0', L'b', L'\0'})},
        {L"Big", REG_QWORD, std::vector<uint8_t>(bigBytes, bigBytes + 8)},
    }});
    // A key without values must survive the trip too. It is listed because reading the tree back
    // yields each key, and the key counts are compared below.
    written.keys.push_back(SettingsScriptKey{kSection + L"\\Bars", {}});
    written.keys.push_back(SettingsScriptKey{kSection + L"\\Bars\\Bar-59392", {{L"Visible", REG_BINARY, {1}}}});
    ASSERT_TRUE(WriteSettingsScript(HKEY_CURRENT_USER, written));

    SettingsScript read;
    // The script is read back from the registry rather than formatted from the one written, so the
    // whole chain of write, read, format and parse is covered.
    ASSERT_TRUE(ReadSettingsScript(HKEY_CURRENT_USER, kSection, read));
    std::string text;
    std::wstring error;
    ASSERT_TRUE(FormatSettingsScript(read, text, &error)) << std::string(error.begin(), error.end());
    SettingsScript parsed;
    SettingsScriptError parseError;
    ASSERT_TRUE(Parse(text, parsed, &parseError)) << parseError.line << "\n" << text;

    ASSERT_EQ(written.keys.size(), parsed.keys.size()) << text;
    for (size_t k = 0; k < written.keys.size(); ++k) {
        EXPECT_EQ(written.keys[k].path, parsed.keys[k].path) << "parents come before their sub-keys";
        ASSERT_EQ(written.keys[k].values.size(), parsed.keys[k].values.size());
        for (const SettingsScriptValue& value : written.keys[k].values) {
            SCOPED_TRACE(std::string(value.name.begin(), value.name.end()));
            // Values are looked up by name, since the registry doesn't promise to list them in the
            // order they were written. Keys are compared by position, because their order matters.
            const auto found = std::find_if(parsed.keys[k].values.begin(), parsed.keys[k].values.end(),
                                            [&](const SettingsScriptValue& v) { return v.name == value.name; });
            ASSERT_NE(found, parsed.keys[k].values.end());
            EXPECT_EQ(value.type, found->type);
            EXPECT_EQ(value.data, found->data);
        }
    }
    // Continued as the registry editor writes long lists: no line past 80 columns.
    size_t start = 0;
    while (start < text.size()) {
        // The end is the position of the CR, so the length leaves out the line break: a line "ab"
        // at 0 ends at 2, and the next one starts at 4.
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
        start = end + 2;
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
}

TEST(SettingsScriptTest, WhatATextCannotHoldIsRefusedAndNamed)
{
    // A line break is refused in a name, although the test above shows that one in a string value
    // is carried through.
    const struct {
        const char* name;
        SettingsScriptValue value;
    } rows[] = {
        {"value name outside the code page", {L"\u4e2d", REG_DWORD, {0, 0, 0, 0}}},
        {"text outside the code page", {L"T", REG_SZ, WideData(L"\u4e2d")}},
        {"name with a line break", {L"a\nb", REG_DWORD, {0, 0, 0, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsScript script;
        script.keys.push_back(SettingsScriptKey{kSection, {row.value}});
        // Text already in the output must still be there after the refusal, so a caller never gets
        // a partial script.
        std::string text = "kept";
        std::wstring error;
        EXPECT_FALSE(FormatSettingsScript(script, text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ("kept", text) << "nothing half-written";
    }
    SettingsScript none;
    // A missing key must be reported as a failure and leave the output as it was, not give an
    // empty script.
    none.keys.push_back(SettingsScriptKey{L"untouched", {}});
    EXPECT_FALSE(ReadSettingsScript(HKEY_CURRENT_USER, L"Software\\Quorvan Test\\No Such Key", none));
    ASSERT_EQ(1u, none.keys.size());
}

} // namespace
