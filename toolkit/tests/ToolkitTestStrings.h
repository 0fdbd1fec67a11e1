#pragma once
// Command strings of toolkit_tests: a status-bar prompt, a new-line and a
// tooltip, as the class library's convention has it.

#define IDS_TEST_COMMAND_WITH_TIP     32810
#define IDS_TEST_COMMAND_WITHOUT_TIP  32811
#define IDS_TEST_TOOL_ARGUMENT        32812   // an insertion of the Tools page
