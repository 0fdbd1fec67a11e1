/*
 * Resource ids of the dialog, page and button the tests use.
 */
#pragma once

#define IDD_TEST_HELP_DIALOG 300
#define IDD_TEST_PAGE 301
#define IDC_TEST_BUTTON 3001
