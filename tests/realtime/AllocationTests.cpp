// Replaces the global allocation functions to count every heap allocation that
// happens on the thread running processBlock, while the test makes every kind
// of change that a host or the editor can make between blocks.

#include "ProcessorFixture.h"

#include <cstdlib>
#include <new>

namespace
{
    // Set only inside a CountAllocations scope; being thread-local, it keeps allocations on any
    // other thread uncounted.
    thread_local bool countingThisThread = false;
    std::atomic<int> allocationsWhileCounting { 0 };

    // Backs every replaced operator new: counts the call when this thread is counting, then takes
    // the memory from malloc.
    void* allocate (std::size_t size)
    {
        if (countingThisThread)
            allocationsWhileCounting.fetch_add (1);

        // A zero-size request asks malloc for one byte, since operator new must return a distinct
        // non-null pointer even for size zero.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    struct CountAllocations
    {
        CountAllocations()  { countingThisThread = true; }
        ~CountAllocations() { countingThisThread = false; }
    };
}

void* operator new (std::size_t size)                                  { return allocate (size); }
void* operator new[] (std::size_t size)                                { return allocate (size); }
// The nothrow forms turn the bad_alloc from allocate into a null result.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept  { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept{ try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                { std::free (p); }
void operator delete[] (void* p) noexcept                              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                 { std::free (p); }

namespace orvane::test
{
namespace
{

class RealtimeSafety : public ProcessorFixture,
                       public ::testing::WithParamInterface<std::pair<double, int>>
{
protected:
    int processCounted (juce::AudioBuffer<float>& buffer)
    {
        // Reset on every call, so the result is this block's count alone.
        allocationsWhileCounting = 0;
        // Made before the counting scope opens, so whatever its construction does is left out of
        // the count.
        juce::MidiBuffer midi;
        {
            const CountAllocations counting;
            processor.processBlock (buffer, midi);
        }
        return allocationsWhileCounting.load();
    }
};

TEST_P (RealtimeSafety, ProcessBlockNeverAllocatesAfterPreparation)
{
    const auto [sampleRate, blockSize] = GetParam();
    prepare (sampleRate, blockSize);

    juce::Random random (42);
    juce::AudioBuffer<float> buffer (2, blockSize);
    int total = 0;

    // block % 9 chooses the change; case 5 acts only when block % 45 == 5, so a program change
    // comes on blocks 5, 50, 95 and on, 67 times in 3000.
    for (int block = 0; block < 3000; ++block)
    {
        // Every kind of change: values, types (stateful ones too), crossovers,
        // gains, switches, oversampling, A/B, programs, preset copies.
        switch (block % 9)
        {
            case 0: processor.getParameters()[random.nextInt (ParameterIds::numParameters)]->setValueNotifyingHost (random.nextFloat()); break;
            // Both arguments of moduleType are drawn from 0 to 3, and the value from 0 to 16.
            case 1: set (ParameterIds::moduleType (random.nextInt (4), random.nextInt (4)), (float) random.nextInt (17)); break;
            case 2: set (ParameterIds::crossover (1 + random.nextInt (3)), random.nextFloat()); break;
            case 3: set ("oversampling", random.nextBool() ? 1.0f : 0.0f); break;
            case 4: set ("ab", random.nextBool() ? 1.0f : 0.0f); break;
            case 5: if (block % 45 == 5) processor.setCurrentProgram (random.nextInt (20)); break;
            case 6: set (ParameterIds::mute (random.nextInt (4)), random.nextBool() ? 1.0f : 0.0f); break;
            case 7: set (ParameterIds::solo (random.nextInt (4)), random.nextBool() ? 1.0f : 0.0f); break;
            case 8: processor.copyPreset (random.nextBool()); break;
        }

        // Closed for blocks 0 to 499, open for 500 to 999, and so on, so each state covers three
        // stretches of 500 blocks.
        processor.editorOpen = (block / 500) % 2 == 1;   // the analyser feed runs too

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        total += processCounted (buffer);
    }

    EXPECT_EQ (total, 0);
}

// Each pair runs the whole 3000-block test, from 32-sample blocks at 44.1 kHz up to 2048-sample
// blocks at 96 kHz.
INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, RealtimeSafety,
                          ::testing::Values (std::pair { 44100.0, 32 }, std::pair { 48000.0, 512 }, std::pair { 96000.0, 2048 }));

TEST_F (RealtimeSafety, LongerBlocksThanAnnouncedDoNotAllocateEither)
{
    prepare (48000.0, 128);
    juce::AudioBuffer<float> longBlock (2, 1000);
    longBlock.clear();
    // The first call with a block longer than the 128 samples announced is not checked; only the
    // second call of the same length must allocate nothing.
    processCounted (longBlock);
    EXPECT_EQ (processCounted (longBlock), 0);
}

TEST_F (RealtimeSafety, CountingReallyCatchesAnAllocation)
{
    // Checks that the replaced operator new is really the one in use: a vector of 100 ints
    // allocated inside the scope must be counted.
    allocationsWhileCounting = 0;
    {
        const CountAllocations counting;
        std::vector<int> v (100);
        juce::ignoreUnused (v);
    }
    EXPECT_GT (allocationsWhileCounting.load(), 0);
}

} // namespace
} // namespace orvane::test
