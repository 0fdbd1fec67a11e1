/*
 * Turns the text of a DDE execute request into commands in two separate steps.
 * AfxReadDdeExecuteText copies the terminated string out of the global memory block, and
 * AfxParseDdeCommands splits such a string into names and arguments. The parser reads once from
 * left to right through a single moving pointer, and a parse method that succeeds leaves the
 * pointer just past what it accepted. There is no recovery: the first character that does not fit
 * rejects the whole text.
 */
#include "classlib/DdeCommand.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

class CDdeParser {
public:
    explicit CDdeParser(LPCWSTR p) : m_p(p) {}

    bool ParseAll(std::vector<CDdeCommand>& out)
    {
        SkipBlanks();
        if (!*m_p)
            return false;   // nothing at all is no command
        while (*m_p) {
            CDdeCommand command;
            if (!ParseCommand(command))
                return false;
            out.push_back(std::move(command));
            SkipBlanks();
        }
        return true;
    }

private:
    void SkipBlanks()
    {
        while (*m_p && std::iswspace(*m_p))
            ++m_p;
    }
    // Blanks before the expected character are skipped, so they may stand in front of any bracket;
    // on a mismatch the character itself is not consumed.
    bool Expect(wchar_t c)
    {
        SkipBlanks();
        if (*m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool ParseCommand(CDdeCommand& command)
    {
        if (!Expect(L'['))
            return false;
        SkipBlanks();
        LPCWSTR start = m_p;
        while (std::iswalnum(*m_p) || *m_p == L'_')
            ++m_p;
        if (m_p == start)
            return false;
        command.m_strName = CString(start, (int)(m_p - start));
        SkipBlanks();
        if (*m_p == L'(') {
            ++m_p;
            SkipBlanks();
            // Empty parentheses give no arguments, but a comma promises another one: (a,) fails
            // because ParseArgument then finds nothing before the bracket.
            if (*m_p != L')') {
                for (;;) {
                    CString arg;
                    if (!ParseArgument(arg))
                        return false;
                    command.m_args.push_back(arg);
                    SkipBlanks();
                    if (*m_p == L',') {
                        ++m_p;
                        continue;
                    }
                    break;
                }
            }
            if (!Expect(L')'))
                return false;
        }
        return Expect(L']');
    }
    bool ParseArgument(CString& arg)
    {
        SkipBlanks();
        if (*m_p == L'"') {
            // There are no escapes inside quotes, so the backslashes of a path stay as they are. A
            // quoted argument may be empty; a bare one may not.
            LPCWSTR start = ++m_p;
            while (*m_p && *m_p != L'"')
                ++m_p;
            if (!*m_p)
                return false;   // unterminated quote
            arg = CString(start, (int)(m_p - start));
            ++m_p;
            return true;
        }
        LPCWSTR start = m_p;
        while (*m_p && *m_p != L',' && *m_p != L')' && *m_p != L']' && *m_p != L'[' && *m_p != L'"')
            ++m_p;
        arg = CString(start, (int)(m_p - start));
        arg.Trim();
        return !arg.IsEmpty();
    }

    LPCWSTR m_p;
};

}  // namespace

BOOL AfxParseDdeCommands(LPCWSTR lpszText, std::vector<CDdeCommand>& rCommands)
{
    rCommands.clear();
    if (!lpszText)
        return FALSE;
    // Parsed into a local list, so that commands read before a syntax error never reach the
    // caller.
    std::vector<CDdeCommand> commands;
    if (!CDdeParser(lpszText).ParseAll(commands))
        return FALSE;
    rCommands = std::move(commands);
    return TRUE;
}

BOOL AfxReadDdeExecuteText(HGLOBAL hData, BOOL bUnicode, CString& rCommand)
{
    SIZE_T size = ::GlobalSize(hData);
    const void* p = ::GlobalLock(hData);
    if (!p)
        return FALSE;
    BOOL bOK = FALSE;
    if (bUnicode) {
        const wchar_t* text = static_cast<const wchar_t*>(p);
        size_t n = size / sizeof(wchar_t);
        // The block may be larger than its text, so the terminator is searched for within the
        // block's size and never beyond it.
        const wchar_t* end = std::find(text, text + n, L'\0');
        if (end != text + n) {
            rCommand = CString(text, (int)(end - text));
            bOK = TRUE;
        }
    } else {
        const char* text = static_cast<const char*>(p);
        const char* end = std::find(text, text + size, '\0');
        if (end != text + size) {
            int len = (int)(end - text);
            int wide = len ? ::MultiByteToWideChar(CP_ACP, 0, text, len, nullptr, 0) : 0;
            // The extra element keeps data() valid when the text is empty and wide is 0.
            std::vector<wchar_t> buffer((size_t)wide + 1);
            if (wide)
                ::MultiByteToWideChar(CP_ACP, 0, text, len, buffer.data(), wide);
            rCommand = CString(buffer.data(), wide);
            bOK = TRUE;
        }
    }
    ::GlobalUnlock(hData);
    return bOK;
}
