/*
 * Keeps marked symbols exported when the build hides symbols by default.
 */
#pragma once
#define DB_API __attribute__((visibility("default")))
