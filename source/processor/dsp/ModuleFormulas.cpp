/*
 * Maps a module type number to its kernel and runs it over samples 0 to numSamples of the slot.
 * Contraction is off here so the floats match the AVX2 kernels. none and unknown numbers leave the
 * block untouched.
 */
#include "ContractionOff.h"

#include "ModuleFormulas.h"

namespace orvane::moduleFormulas
{

void processScalar (int type, const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept
{
    // The kernel object only carries its type. runKernel takes that type as a template argument
    // and recomputes the coefficients whenever the amount changes.
    const auto run = [&] (auto kernel) noexcept
    {
        runKernel<decltype (kernel)> (amounts, amountIsConstant, ctx, 0, numSamples);
    };

    switch ((ModuleType) type)
    {
        case ModuleType::softClip:      run (SoftClip{});     break;
        case ModuleType::hardClip:      run (HardClip{});     break;
        case ModuleType::heavy:         run (Heavy{});        break;
        case ModuleType::asym:          run (Asym{});         break;
        case ModuleType::rectify:       run (Rectify{});      break;
        case ModuleType::fold:          run (Fold{});         break;
        case ModuleType::sineFold:      run (SineFold{});     break;
        case ModuleType::zeroCross:     run (ZeroCross{});    break;
        case ModuleType::bitCrush:      run (BitCrush{});     break;
        case ModuleType::sampleDivide:  run (SampleDivide{}); break;
        case ModuleType::dc:            run (DcOffset{});     break;
        case ModuleType::width:         run (Width{});        break;
        case ModuleType::gain:          run (Gain{});         break;
        case ModuleType::pan:           run (Pan{});          break;
        // Low Pass and High Pass share one template, told apart by the type number, which picks
        // the resonance 1.2 or 1.1.
        case ModuleType::lowPass:       run (PassFilter<(int) ModuleType::lowPass>{});  break;
        case ModuleType::highPass:      run (PassFilter<(int) ModuleType::highPass>{}); break;
        case ModuleType::none:
        default:                        break;
    }
}

} // namespace orvane::moduleFormulas
