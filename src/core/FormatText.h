#pragma once
// printf-style formatting into a std::string of at most 511 bytes. The format is always our own
// literal; names and texts from a server or a table go in as arguments.
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
