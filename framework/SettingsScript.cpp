/*
 * Converts settings between REGEDIT4 text, a SettingsScript in memory and the registry.
 * ParseSettingsScript widens the text and lets ScriptReader join continued lines and turn them
 * into keys and values; FormatSettingsScript goes the other way. ReadSettingsScript and
 * WriteSettingsScript move the same structure from and to the registry. In memory the string types
 * hold wide characters, while in the text their hex form holds ANSI bytes, so both directions
 * convert them. Parsing, formatting and reading build a local result and move it out at the end,
 * so a failure leaves the caller's output as it was.
 */
#include "framework/SettingsScript.h"

#include <cstdio>
#include <cwctype>

namespace {

constexpr wchar_t kHeader[] = L"REGEDIT4";
constexpr wchar_t kRootName[] = L"HKEY_CURRENT_USER";

// Converts in two calls, the first only to learn the length. An empty input returns early because
// MultiByteToWideChar treats a length of zero as an error.
std::wstring Widen(const char* text, size_t length)
{
    if (length == 0)
        return std::wstring();
    const int count = ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide.data(), count);
    return wide;
}

// Lines are split at the line feed alone, so the carriage return of a CRLF ending is removed here
// along with trailing blanks.
std::wstring TrimRight(std::wstring text)
{
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

std::wstring TrimLeft(const std::wstring& text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == L' ' || text[start] == L'\t'))
        ++start;
    return text.substr(start);
}

// Works character by character and keeps the length, so a position in the lowered text is also
// valid in the original.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring TrimBackslashes(std::wstring text)
{
    while (!text.empty() && text.front() == L'\\')
        text.erase(text.begin());
    while (!text.empty() && text.back() == L'\\')
        text.pop_back();
    return text;
}

// Reads a script in one forward pass and serves for one Read, since the position is not reset.
// ReadKey appends a key and ReadValue fills the last one appended, so the order of lines decides
// where a value belongs. The first fault ends the pass through Fail, which always returns false so
// that callers can return its result directly.
class ScriptReader {
public:
    ScriptReader(const std::wstring& text, const std::wstring& section, SettingsScriptError* error)
        : m_text(text), m_section(Lower(TrimBackslashes(section))), m_error(error)
    {
    }

    bool Read(SettingsScript& script)
    {
        std::wstring line;
        bool headerSeen = false;
        while (NextLogicalLine(line)) {
            // This test comes before the header check, so blank lines and comments may stand above
            // REGEDIT4.
            if (line.empty() || line[0] == L';')
                continue;
            if (!headerSeen) {
                // The comparison is exact, case included; only trailing blanks have been trimmed.
                if (line != kHeader)
                    return Fail(L"the script does not begin with REGEDIT4");
                headerSeen = true;
                continue;
            }
            if (line[0] == L'[') {
                if (!ReadKey(line, script))
                    return false;
                continue;
            }
            if (script.keys.empty())
                return Fail(L"a value before any key");
            if (!ReadValue(line, script.keys.back()))
                return false;
        }
        if (!headerSeen) {
            // No single line is at fault here, so the line number is reset to 0, the mark for the
            // whole text.
            m_lineNumber = 0;
            return Fail(L"the script is empty");
        }
        return true;
    }

private:
    // A line with its continuations ("\" at the end of a hex list) joined.
    bool NextLogicalLine(std::wstring& line)
    {
        if (m_pos >= m_text.size())
            return false;
        line.clear();
        bool first = true;
        // Each round adds one physical line. "hex:01,\" followed by "  02" becomes "hex:01,02":
        // the backslash is dropped and the indent of the next line trimmed. When the text ends
        // after a backslash, the line is returned without it.
        while (m_pos < m_text.size()) {
            const size_t end = m_text.find(L'\n', m_pos);
            std::wstring physical =
                TrimRight(m_text.substr(m_pos, end == std::wstring::npos ? std::wstring::npos : end - m_pos));
            m_pos = end == std::wstring::npos ? m_text.size() : end + 1;
            ++m_physicalLine;
            // Only the first physical line sets the number, so a fault anywhere in a joined line
            // is reported at the line where it starts.
            if (first)
                m_lineNumber = m_physicalLine;
            line += first ? physical : TrimLeft(physical);
            first = false;
            // Key and comment lines are never continued, even when they end in a backslash;
            // otherwise a comment such as "; C:\" would swallow the line after it.
            if (line.empty() || line.back() != L'\\' || line[0] == L'[' || line[0] == L';')
                break;
            line.pop_back();
        }
        return true;
    }

    bool Fail(const std::wstring& message)
    {
        // The error pointer may be null, in which case only the false result remains.
        if (m_error) {
            m_error->line = m_lineNumber;
            m_error->message = message;
        }
        return false;
    }

    bool ReadKey(const std::wstring& line, SettingsScript& script)
    {
        // The line is not empty here, because Read skips blank lines before calling this. The size
        // test refuses "[]".
        if (line.back() != L']' || line.size() < 3)
            return Fail(L"a key line without its closing bracket");
        std::wstring path = line.substr(1, line.size() - 2);
        // The registry takes names up to their first NUL: the values would go
        // to the key cut there.
        if (path.find(L'\0') != std::wstring::npos)
            return Fail(L"a key path with a NUL character");
        if (!path.empty() && path[0] == L'-')
            return Fail(L"key deletions are not part of a settings script");
        const std::wstring root = kRootName;
        // A matching start is not enough: the next character must be a backslash or the end, so
        // "HKEY_CURRENT_USERX" is refused.
        if (Lower(path.substr(0, root.size())) != Lower(root) || (path.size() > root.size() && path[root.size()] != L'\\'))
            return Fail(L"a key outside HKEY_CURRENT_USER");
        std::wstring below = TrimBackslashes(path.size() > root.size() ? path.substr(root.size() + 1) : L"");
        const std::wstring lowered = Lower(below);
        // The same boundary rule as for the root. With the section "Software\Demo",
        // "software\demo\Bars" passes and "Software\Demo2" does not. An empty section would match
        // every path as a prefix, so it refuses them all instead.
        if (m_section.empty() || lowered.compare(0, m_section.size(), m_section) != 0
            || (lowered.size() > m_section.size() && lowered[m_section.size()] != L'\\'))
            return Fail(L"a key outside the settings section");
        // The path is stored in the script's own case; the lowered copy served only for the
        // comparison.
        script.keys.push_back(SettingsScriptKey{below, {}});
        return true;
    }

    // A quoted text from pos (at the opening quote); pos ends after the closing one.
    bool ReadQuoted(const std::wstring& line, size_t& pos, std::wstring& text)
    {
        text.clear();
        for (++pos; pos < line.size(); ++pos) {
            wchar_t c = line[pos];
            if (c == L'"') {
                ++pos;
                return true;
            }
            if (c == L'\\') {
                if (pos + 1 >= line.size() || (line[pos + 1] != L'\\' && line[pos + 1] != L'"'))
                    return Fail(L"an unknown escape in a quoted text");
                c = line[++pos];
            }
            text += c;
        }
        return Fail(L"a quoted text without its closing quote");
    }

    // Returns 0 to 15, or -1 for a character that is no hex digit.
    static int HexDigit(wchar_t c)
    {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        c = static_cast<wchar_t>(std::towlower(c));
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        return -1;
    }

    bool ReadHexBytes(const std::wstring& list, std::vector<uint8_t>& bytes)
    {
        size_t pos = 0;
        // "0a,ff" gives the bytes 10 and 255. An empty list is valid and gives no bytes, which is
        // how an empty binary value is read.
        while (pos < list.size()) {
            const int high = pos < list.size() ? HexDigit(list[pos]) : -1;
            const int low = pos + 1 < list.size() ? HexDigit(list[pos + 1]) : -1;
            if (high < 0 || low < 0)
                return Fail(L"a hex byte that is not two hex digits");
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
            pos += 2;
            if (pos == list.size())
                break;
            // A comma must be followed by another byte, so "0a," is refused as well as "0a ff".
            if (list[pos] != L',' || pos + 1 == list.size())
                return Fail(L"hex bytes not separated by single commas");
            ++pos;
        }
        return true;
    }

    // The extra character in the size is the terminating zero, which registry strings are stored
    // with; an empty text gives two bytes.
    static void PutText(const std::wstring& text, std::vector<uint8_t>& data)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        data.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
    }

    bool ReadValue(const std::wstring& line, SettingsScriptKey& key)
    {
        SettingsScriptValue value;
        size_t pos = 0;
        if (line[0] == L'@') {
            // The name stays empty, which stands for the key's default value.
            pos = 1;
        } else if (line[0] == L'"') {
            if (!ReadQuoted(line, pos, value.name))
                return false;
            if (value.name.find(L'\0') != std::wstring::npos)
                return Fail(L"a value name with a NUL character");
        } else {
            return Fail(L"a line that is neither a key nor a value");
        }
        if (pos >= line.size() || line[pos] != L'=')
            return Fail(L"a value name without \"=\"");
        const std::wstring data = line.substr(pos + 1);
        if (!data.empty() && data[0] == L'"') {
            size_t end = 0;
            std::wstring text;
            if (!ReadQuoted(data, end, text))
                return false;
            // ReadQuoted leaves end just past the closing quote, so anything between there and the
            // end of the line is a fault.
            if (end != data.size())
                return Fail(L"text after a quoted value");
            value.type = REG_SZ;
            PutText(text, value.data);
        } else if (data.compare(0, 6, L"dword:") == 0) {
            const std::wstring digits = data.substr(6);
            // Eight hex digits are exactly 32 bits, so this limit keeps the sum below from
            // overflowing.
            if (digits.empty() || digits.size() > 8)
                return Fail(L"a dword that is not one to eight hex digits");
            DWORD number = 0;
            for (wchar_t c : digits) {
                const int digit = HexDigit(c);
                if (digit < 0)
                    return Fail(L"a dword that is not one to eight hex digits");
                // "dword:1f" runs through 1 and then 1 * 16 + 15 = 31. The number's bytes are then
                // stored as they lie in memory, the form RegSetValueExW expects.
                number = number * 16 + static_cast<DWORD>(digit);
            }
            value.type = REG_DWORD;
            const auto* bytes = reinterpret_cast<const uint8_t*>(&number);
            value.data.assign(bytes, bytes + sizeof(number));
        } else if (data.compare(0, 3, L"hex") == 0) {
            size_t colon = data.find(L':');
            if (colon == std::wstring::npos)
                return Fail(L"a hex value without \":\"");
            value.type = REG_BINARY;
            // A colon at index 3 is plain "hex:", which is binary. Otherwise the text between
            // names the type: "hex(7):" leaves "(7)" and gives type 7, REG_MULTI_SZ.
            if (colon != 3) {
                const std::wstring kind = data.substr(3, colon - 3);
                // Three to ten characters, brackets included, means one to eight digits, so the
                // type fits a DWORD.
                if (kind.size() < 3 || kind.front() != L'(' || kind.back() != L')' || kind.size() > 10)
                    return Fail(L"a hex value of an unreadable type");
                DWORD type = 0;
                for (size_t i = 1; i + 1 < kind.size(); ++i) {
                    const int digit = HexDigit(kind[i]);
                    if (digit < 0)
                        return Fail(L"a hex value of an unreadable type");
                    type = type * 16 + static_cast<DWORD>(digit);
                }
                value.type = type;
            }
            if (!ReadHexBytes(data.substr(colon + 1), value.data))
                return false;
            // REGEDIT4 keeps the texts of these types as ANSI bytes.
            if (value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ)
                PutWideBytes(value.data);
        } else if (data == L"-") {
            return Fail(L"value deletions are not part of a settings script");
        } else {
            return Fail(L"a value of an unknown kind");
        }
        // The value joins the key only once all of it has been read.
        key.values.push_back(std::move(value));
        return true;
    }

    // Replaces ANSI bytes with their wide form. The converted text is a separate string, so data
    // can be overwritten from it. Unlike PutText this adds no terminator: the zeros listed in the
    // script are converted with the rest.
    static void PutWideBytes(std::vector<uint8_t>& data)
    {
        std::wstring wide = Widen(reinterpret_cast<const char*>(data.data()), data.size());
        const auto* bytes = reinterpret_cast<const uint8_t*>(wide.data());
        data.assign(bytes, bytes + wide.size() * sizeof(wchar_t));
    }

    // Held by reference: the text passed to the constructor must outlive the reader.
    const std::wstring& m_text;
    const std::wstring m_section;
    SettingsScriptError* m_error;
    size_t m_pos = 0;
    int m_physicalLine = 0;
    int m_lineNumber = 0;
};

}  // namespace

bool ParseSettingsScript(const char* text, size_t length, const std::wstring& section, SettingsScript& script,
                         SettingsScriptError* error)
{
    // Filled in place of the caller's script, which is replaced only after the whole text was
    // accepted.
    SettingsScript read;
    const std::wstring wide = Widen(text, length);
    ScriptReader reader(wide, section, error);
    if (!reader.Read(read))
        return false;
    script = std::move(read);
    return true;
}

namespace {

// Appends this key with its values and then calls itself for each sub-key. The caller keeps
// ownership of handle; the handles opened here are closed here.
void ReadKeyTree(HKEY handle, const std::wstring& path, SettingsScript& script)
{
    SettingsScriptKey key{path, {}};
    DWORD nameMax = 0, dataMax = 0;
    ::RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameMax, &dataMax,
                       nullptr, nullptr);
    // The longest name is reported without its terminator, while RegEnumValueW needs room for it,
    // hence the spare elements.
    std::vector<wchar_t> name(nameMax + 2);
    std::vector<uint8_t> data(dataMax + 2);
    for (DWORD index = 0;; ++index) {
        // Both lengths go in as buffer sizes and come back as actual sizes, so they must be set
        // anew for each value.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        if (::RegEnumValueW(handle, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength)
            != ERROR_SUCCESS)
            break;
        key.values.push_back(
            SettingsScriptValue{std::wstring(name.data(), nameLength), type, {data.begin(), data.begin() + dataLength}});
    }
    // Appending before the descent is what puts parents ahead of their sub-keys in the list.
    script.keys.push_back(std::move(key));

    std::vector<std::wstring> children;
    // Registry key names have at most 255 characters, which leaves one place for the terminator.
    wchar_t child[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (::RegEnumKeyExW(handle, index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(child, length);
    }
    // The names were all gathered first, so the enumeration of this key is over before any sub-key
    // is opened.
    for (const std::wstring& name : children) {
        HKEY sub = nullptr;
        if (::RegOpenKeyExW(handle, name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        ReadKeyTree(sub, path + L"\\" + name, script);
        ::RegCloseKey(sub);
    }
}

// The ANSI form of text; false when a character has none.
bool Narrow(const wchar_t* text, size_t length, std::string& narrow)
{
    narrow.clear();
    // An empty text is valid, but WideCharToMultiByte would report a length of zero as an error.
    if (length == 0)
        return true;
    BOOL lossy = FALSE;
    const int count =
        ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, &lossy);
    // The lossy flag is set when the conversion had to put in the default character, so such a
    // text is refused instead of being stored altered.
    if (count <= 0 || lossy)
        return false;
    narrow.resize(static_cast<size_t>(count));
    ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), count, nullptr, &lossy);
    return !lossy;
}

bool Quote(const std::wstring& text, std::string& out, std::wstring* error)
{
    std::string narrow;
    // Line breaks are refused because the reader splits lines before it looks at quotes, so the
    // text would be cut in two.
    if (!Narrow(text.data(), text.size(), narrow) || narrow.find_first_of("\r\n") != std::string::npos) {
        if (error)
            *error = L"\"" + text + L"\" has no form in a REGEDIT4 text";
        return false;
    }
    out += '"';
    for (char c : narrow) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return true;
}

// "hex(kind):" and the bytes, continued with "\" before 80 columns.
void PutHex(const std::string& head, const uint8_t* bytes, size_t count, std::string& out)
{
    out += head;
    const size_t lineStart = out.rfind('\n');
    // The column counts from the last line break in out, so the value's name and the head written
    // before the bytes take up room on the first line.
    size_t column = lineStart == std::string::npos ? out.size() : out.size() - lineStart - 1;
    char digits[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        out += digits;
        column += 2;
        // The last byte gets no comma, since ReadHexBytes refuses a list that ends in one.
        if (i + 1 == count)
            break;
        out += ',';
        ++column;
        // A comma ending at column 75 does not break the line; the next byte and comma reach 78,
        // and the backslash makes 79. The new line starts with two blanks, hence column 2.
        if (column > 75) {
            out += "\\\r\n  ";
            column = 2;
        }
    }
}

}  // namespace

bool ReadSettingsScript(HKEY root, const std::wstring& section, SettingsScript& script)
{
    const std::wstring path = TrimBackslashes(section);
    HKEY handle = nullptr;
    // An empty path is refused before the call, because RegOpenKeyExW would then open root itself
    // and the whole tree would be read.
    if (path.empty() || ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    SettingsScript read;
    ReadKeyTree(handle, path, read);
    ::RegCloseKey(handle);
    script = std::move(read);
    return true;
}

bool FormatSettingsScript(const SettingsScript& script, std::string& text, std::wstring* error)
{
    std::string out = "REGEDIT4\r\n";
    for (const SettingsScriptKey& key : script.keys) {
        std::string path;
        // Key paths are written without escapes, and ReadKey reads them back the same way.
        if (!Narrow(key.path.data(), key.path.size(), path)) {
            if (error)
                *error = L"the key \"" + key.path + L"\" has no form in a REGEDIT4 text";
            return false;
        }
        out += "\r\n[HKEY_CURRENT_USER\\" + path + "]\r\n";
        for (const SettingsScriptValue& value : key.values) {
            // An empty name is written as a bare @, which ReadValue turns back into an empty name.
            if (value.name.empty())
                out += '@';
            else if (!Quote(value.name, out, error))
                return false;
            out += '=';
            const auto* wide = reinterpret_cast<const wchar_t*>(value.data.data());
            const size_t wideLength = value.data.size() / sizeof(wchar_t);
            // A text without breaks or zeros inside is written quoted.
            if (value.type == REG_SZ && wideLength > 0 && wide[wideLength - 1] == L'\0'
                && std::wstring(wide, wideLength - 1).find_first_of(std::wstring(L"\r\n\0", 3)) == std::wstring::npos) {
                // The final zero is left off, and PutText adds it again on reading. A REG_SZ
                // without that zero, or with a break or zero inside, takes the hex(1): form
                // further down.
                if (!Quote(std::wstring(wide, wideLength - 1), out, error))
                    return false;
            } else if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
                // Written with eight digits, so 31 becomes dword:0000001f. A REG_DWORD of another
                // size goes to the last branch, which keeps its bytes as hex(4):.
                DWORD number = 0;
                memcpy(&number, value.data.data(), sizeof(number));
                char digits[16];
                std::snprintf(digits, sizeof(digits), "dword:%08lx", static_cast<unsigned long>(number));
                out += digits;
            } else if (value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ) {
                // The texts of these kinds are written as their ANSI bytes.
                std::string narrow;
                // An odd number of bytes cannot be a run of whole wide characters, so the value is
                // refused rather than losing its last byte.
                if (value.data.size() % sizeof(wchar_t) != 0 || !Narrow(wide, wideLength, narrow)) {
                    if (error)
                        *error = L"the value \"" + value.name + L"\" has no form in a REGEDIT4 text";
                    return false;
                }
                char head[16];
                std::snprintf(head, sizeof(head), "hex(%lx):", static_cast<unsigned long>(value.type));
                PutHex(head, reinterpret_cast<const uint8_t*>(narrow.data()), narrow.size(), out);
            } else {
                char head[16];
                if (value.type == REG_BINARY)
                    std::snprintf(head, sizeof(head), "hex:");
                else
                    std::snprintf(head, sizeof(head), "hex(%lx):", static_cast<unsigned long>(value.type));
                PutHex(head, value.data.data(), value.data.size(), out);
            }
            out += "\r\n";
        }
    }
    // Reached only when every key and value was written, so text never receives a partial script.
    text = std::move(out);
    return true;
}

// RegCreateKeyExW opens a key that exists and creates missing parents, so the order of keys does
// not matter. Values already present under other names are left alone.
bool WriteSettingsScript(HKEY root, const SettingsScript& script)
{
    bool all = true;
    for (const SettingsScriptKey& key : script.keys) {
        HKEY handle = nullptr;
        if (::RegCreateKeyExW(root, key.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                              &handle, nullptr) != ERROR_SUCCESS) {
            all = false;
            // Without a handle none of this key's values can be set, so the loop goes on with the
            // next key.
            continue;
        }
        for (const SettingsScriptValue& value : key.values) {
            // A null name addresses the key's default value.
            if (::RegSetValueExW(handle, value.name.empty() ? nullptr : value.name.c_str(), 0, value.type,
                                 value.data.data(), static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS)
                all = false;
        }
        ::RegCloseKey(handle);
    }
    return all;
}
