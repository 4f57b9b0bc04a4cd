#pragma once

#include <cstddef>

// Asks for huge pages under a large buffer about to be filled: the first
// touch of each page is a fault, dear on a virtual machine, and a year of
// parts fills thousands of them. Only whole huge pages within the buffer are
// asked for; where the system has none, nothing changes.
void HugePages(const void *data, std::size_t bytes);
