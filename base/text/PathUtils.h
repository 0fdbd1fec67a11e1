#pragma once
// Splitting and joining of wide file paths. "\", "/" and ":" all count as
// separators, so paths from other systems and drive prefixes split alike.

#include <string>
#include <string_view>

bool IsPathSeparator(wchar_t c);

// Index of the last separator at or before start (start -1: from the end), -1
// when there is none; the separator found goes to *separator when asked.
int FindPathSeparator(std::wstring_view path, int start, wchar_t* separator = nullptr);
// Index of the first separator at or after start (a negative start: from the
// beginning), -1 when there is none.
int FindPathSeparatorForward(std::wstring_view path, int start, wchar_t* separator = nullptr);

// The text before the last separator; empty when there is none or it is the first character.
std::wstring GetPathFolder(std::wstring_view path);
// The text after the last separator; without keepExtension a final ".xyz"
// of at most three characters is dropped ("a.jpg" gives "a", "a.jpeg" stays).
std::wstring GetPathFileName(std::wstring_view path, bool keepExtension);
// The text after the last "." of the file name, empty when it has none.
std::wstring GetPathExtension(std::wstring_view path);

// Folder (with its final separator), title and extension of a path; each
// output may be null. False for an empty path or when neither folder nor title is asked.
bool SplitPath(std::wstring_view path, std::wstring* folder, std::wstring* title, std::wstring* extension);

// Every "/" and ":" after the drive prefix ("X:\" or "X:/"), or in the whole
// path when it has none, becomes "\".
void NormalizePathSeparators(std::wstring& path);

// Joins a relative path to a base folder; a relative path of exactly ".."
// gives the base's parent folder. ".." inside a longer path is left as it is.
void MakeAbsolutePath(std::wstring_view relative, std::wstring_view base, std::wstring& out);

// Joins relative to folder into out, with "\" separators, resolving "." and
// ".." steps ("\" and "/" alike). False, with out empty, unless the result lies
// strictly inside folder: a step that climbs above folder, a path that is
// absolute itself (drive "C:", UNC "\\server", rooted "\x"), a ":" (drives and
// streams), or a step made of dots and blanks only, which Windows may read as ".."
// ("...", ".. "). Paths read from a file are confined with it before use.
bool ConfinePathToFolder(std::wstring_view folder, std::wstring_view relative, std::wstring& out);
