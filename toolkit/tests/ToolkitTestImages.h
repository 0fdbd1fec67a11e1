#pragma once
// Bitmap resources of toolkit_tests (data/make_strip_fixtures.py).

#define IDB_TEST_STRIP4  30001
#define IDB_TEST_STRIP24 30002
