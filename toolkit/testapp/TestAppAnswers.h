#pragma once
// The answers the toolkit test application's recorded message boxes give,
// in order; IDOK once they are used up.

#include <deque>

std::deque<int>& TkTestAppAnswers();
