// Several threads using the library at once get what one thread gets.

#include "RasterLibrary.h"
#include "TempFolder.h"
#include "WicPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The expected results are made on this thread first; then four threads repeat the four calls
// twelve times each, 192 calls in all, and compare whole blocks byte for byte.
TEST(RasterThreads, ConcurrentCallsGiveTheSameResultsAsOneThread)
{
    TempFolder folder;
    const Pixels pattern = BlockPattern(320, 240, 16);
    WriteBytes(folder.File(L"t.jpg"), WicEncode(GUID_ContainerFormatJpeg, pattern, GUID_WICPixelFormat24bppBGR));
    WriteBytes(folder.File(L"t.png"), WicEncode(GUID_ContainerFormatPng, pattern, GUID_WICPixelFormat24bppBGR));
    const std::string jpg = folder.FileA("t.jpg"), png = folder.FileA("t.png");

    int w = 128, h = 128;
    const Picture thumbnail = ReadFitted(jpg, w, h);
    const Picture full = ReadFile(png);
    const std::vector<uint8_t> encoded = Encode(pattern, "jpg");
    const Picture turned = Rotate(pattern, 30);
    ASSERT_FALSE(thumbnail.Empty());
    ASSERT_FALSE(full.Empty());
    ASSERT_FALSE(encoded.empty());

    // Atomic, since the workers count mismatches at the same time; the total is checked once,
    // after they end.
    std::atomic<int> failures{0};
    auto work = [&](int seed) {
        // The apartment of the caller's thread is kept: one thread is single-threaded.
        if (seed == 0)
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (int round = 0; round < 12; ++round) {
            // Set again in each round because ReadFitted overwrites both with the fitted size.
            int width = 128, height = 128;
            if (ReadFitted(jpg, width, height).block != thumbnail.block)
                ++failures;
            if (ReadFile(png).block != full.block)
                ++failures;
            if (Encode(pattern, "jpg") != encoded)
                ++failures;
            if (Rotate(pattern, 30).block != turned.block)
                ++failures;
        }
        // Balances CoInitializeEx on the same thread, as COM requires.
        if (seed == 0)
            CoUninitialize();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(work, i);
    // The workers hold references to locals of this test, so they must end before it returns.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(0, failures.load());
}
