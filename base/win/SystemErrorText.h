#pragma once
// The system's own words for an error code, for messages that tell the user
// why something could not be done.

#include <cstdint>
#include <string>

// The system's text for a Win32 error code or an HRESULT, without its line
// end. An HRESULT that carries a Win32 code (its own facility, or the storage
// facility's file errors) reads as that code when the system has no text for
// the HRESULT itself; a code the system has no text for reads "Error 0x...".
std::wstring SystemErrorText(uint32_t code);
