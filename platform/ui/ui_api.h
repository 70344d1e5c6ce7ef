/*
 * Marks classes a shared library exports under hidden default symbol visibility.
 */
#pragma once
#define UI_API __attribute__((visibility("default")))
