/*
 * Gives the report document tests their resource id, 131, equal to IDR_KAVTYPE.
 */
#pragma once

#define IDR_TEST_REPORT_DOC 131
