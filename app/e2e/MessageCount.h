#pragma once
// The messages a thread of the running program takes off its queue, counted
// from outside: the driver hooks the thread with the counting library
// (quillet_e2e_counter.dll, MessageCountHook.cpp), which tallies each message
// taken in a mapping the driver reads.

#include <windows.h>

constexpr wchar_t kMessageCountMapping[] = L"Local\\QuilletE2eMessageCounts";
constexpr int kMessageCountRows = 64;

// One kind of message: the message, and for a timer message its window's
// class and its timer id.
struct MessageCountRow {
    UINT message;
    UINT_PTR timerId;
    wchar_t windowClass[64];
    LONG count;
};

struct MessageCounts {
    LONG rows;       // rows in use
    LONG overflow;   // messages of kinds past the last row
    MessageCountRow row[kMessageCountRows];
};
