#pragma once
// The shell's DDE execute strings: one or more bracketed commands, each a
// name and quoted (or bare) arguments, e.g. [open("C:\a.kvd")] or
// [printto("a.kvd","Printer","driver","port")].

#include "classlib/String.h"

#include <vector>

struct CDdeCommand {
    CString m_strName;
    std::vector<CString> m_args;
};

// FALSE (and nothing in rCommands) for text that is not such a sequence.
BOOL AfxParseDdeCommands(LPCWSTR lpszText, std::vector<CDdeCommand>& rCommands);

// The command in a DDE execute block (ANSI, or UTF-16 when bUnicode), read
// within the block's size; FALSE when it is not terminated inside the block.
BOOL AfxReadDdeExecuteText(HGLOBAL hData, BOOL bUnicode, CString& rCommand);
