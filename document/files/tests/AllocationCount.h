#pragma once
// Counts the bytes the program's code asks of operator new while an object
// of this class lives (this test program replaces the global operator new).

#include <cstddef>

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Bytes asked for since this object was made.
    size_t Bytes() const;
};
