#pragma once
// String ids of the test module's string table.

#define IDS_TEST_GREETING 101
#define IDS_TEST_FORMAT 102
#define IDS_TEST_BLOCK_END 127
#define IDS_TEST_MISSING 140
