#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_counting{0};
std::atomic<size_t> g_bytes{0};

} // namespace

// The program is linked statically: every allocation of its C++ code,
// library containers included, comes here.
void* operator new(size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_bytes.fetch_add(size, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

AllocationCount::AllocationCount()
{
    g_bytes = 0;
    ++g_counting;
}

AllocationCount::~AllocationCount()
{
    --g_counting;
}

size_t AllocationCount::Bytes() const
{
    return g_bytes.load();
}
