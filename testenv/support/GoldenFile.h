#pragma once
// Golden files: a test's text output compared with a reviewed copy kept in
// the source tree. With QUILLET_UPDATE_GOLDEN=1 the copy is rewritten instead,
// for review before it is committed.

#include <string>

// Expects text to equal the golden file at path; what names the text in the failure.
// path is UTF-8, as the build passes source folders.
void ExpectMatchesGolden(const std::string& path, const std::string& text, const char* what);
