// processBlock and the host's bypass must not allocate. The test binary replaces
// the global operator new and delete with versions that count while a test arms
// them on its thread.
// AddressSanitizer brings its own allocator, so the count is not taken there.

#include "EngineTestSupport.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
 #define TOLWISP_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define TOLWISP_ASAN 1
 #endif
#endif

namespace
{
// Both are per thread, so allocations made by other threads while a test is counting don't reach
// its total.
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;

#if ! defined(TOLWISP_ASAN)
void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;

    // malloc (0) may return null, which would be taken for a failure here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationCount;

    const auto align = (std::size_t) alignment;
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 40 bytes at
    // alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc (align, (size + align - 1) / align * align))
        return p;

    throw std::bad_alloc();
}
#endif

/** Counts the allocations of the current thread while alive. */
struct AllocationCounter
{
    AllocationCounter() { allocationCount = 0; countingAllocations = true; }
    // Disarms on every way out of the scope, including the early return of a failed ASSERT. The
    // count itself stays until the next counter resets it.
    ~AllocationCounter() { countingAllocations = false; }
    long count() const { return allocationCount; }
};
} // namespace

#if ! defined(TOLWISP_ASAN)
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The count has already gone up when allocate throws. The exception must end here, because
    // leaving a noexcept function would terminate the program.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// One free serves every form of delete, since malloc and aligned_alloc memory are both released by
// it. Replacing only some of the forms could hand such memory to another allocator.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
#endif

using namespace tolwisp;
using namespace tolwisp::test;

class Allocation : public EngineTest, public ::testing::WithParamInterface<int>
{
protected:
    juce::AudioBuffer<float> buffer { 4, blockSize };
    juce::MidiBuffer midi;
    long allocations = 0;

    /** One block through processBlock, or the host's bypass, counting what it allocates. */
    void processCounted (int numSamples = blockSize, bool bypassed = false)
    {
        // The last argument avoids reallocating, so shorter blocks reuse the storage. Old contents
        // are not kept, as each sample is written again below.
        buffer.setSize (bufferChannels(), numSamples, false, false, true);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, 0.7f * std::sin (0.013f * (float) (i + 31 * ch)));

        // Armed only after the buffer is sized and filled, so the test's own preparation stays out
        // of the count.
        AllocationCounter counter;
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        // Added up over all blocks of a test, because each new counter starts again from zero.
        allocations += counter.count();
    }
};

TEST_P (Allocation, ProcessBlockAllocatesNothing)
{
#if defined(TOLWISP_ASAN)
    GTEST_SKIP() << "AddressSanitizer replaces operator new itself";
#else
    {
        AllocationCounter check;   // the counter itself sees allocations
        // The volatile pointer keeps the compiler from dropping the otherwise unused allocation.
        void* volatile probe = ::operator new (16);
        ::operator delete (probe);
        // Without this check, a binary in which the replaced operators were not in effect would
        // report zero and pass. Deletes are not counted, hence exactly 1.
        ASSERT_EQ (check.count(), 1);
    }

    const int mode = GetParam();
    enableSideChain (juce::AudioChannelSet::mono());
    processor.editorOpen = true;
    processor.setInputMonitorShowsKey (true);
    setParameter (processor, FEEDBACK_ID, (mode == modeFeedback || mode == modeLookAheadFeedback) ? 1.0f : 0.0f);
    setLookAhead (mode >= modeLookAhead, 8.0f);
    setAudition (mode == modeAudition || mode == modeLookAheadAudition);
    // Confirms that the setters above led to the wanted mode; otherwise the case would measure
    // another path under this mode's number.
    ASSERT_EQ (processor.processMode.load(), mode);

    processCounted();   // the start-up fade

    // Every ramp, the coefficients and the filter at once.
    setParameter (processor, INPUT_ID, 5.0f);
    setParameter (processor, OUTPUT_ID, -3.0f);
    setParameter (processor, MASTER_ID, 2.0f);
    setParameter (processor, DRYWET_ID, 60.0f);
    setParameter (processor, THRESHOLD_ID, -35.0f);
    setParameter (processor, ATTACK_ID, 1.0f);
    setParameter (processor, RELEASE_ID, 30.0f);
    setParameter (processor, HOLD_ID, 30.0f);
    setParameter (processor, DIODE_ID, -0.5f);
    setParameter (processor, FILTER_FREQ_ID, 400.0f);
    setLookAhead (mode >= modeLookAhead, 15.0f);
    for (int b = 0; b < 3; ++b)
        processCounted (b == 1 ? 100 : blockSize);

    processCounted (0);
    setParameter (processor, ON_OFF_ID, 0.0f);   // the power ramp, then the power-off path
    processCounted();
    // The block before has finished the power ramp, so the next one runs with processing inactive.
    ASSERT_FALSE (processor.processingActive.load());
    processCounted();
    setParameter (processor, ON_OFF_ID, 1.0f);
    processCounted();

    keyFromSideChain (true);
    setAudition (mode == modeAudition || mode == modeLookAheadAudition);
    processCounted();
    processCounted();

    processCounted (blockSize, true);   // the host's bypass, and back
    processCounted (blockSize, true);
    processCounted();

    // The sum covers every block above, so a failure doesn't tell which step allocated.
    EXPECT_EQ (allocations, 0);
#endif
}

// The numbers are processMode values, checked against the processor at the start of the test.
INSTANTIATE_TEST_SUITE_P (EveryMode, Allocation, ::testing::Values (0, 1, 2, 6, 7, 8));
