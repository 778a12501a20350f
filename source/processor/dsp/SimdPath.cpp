#include "SimdPath.h"

namespace orvane
{

SimdPath bestSimdPath() noexcept
{
   #if ORVANE_SCALAR_ONLY || ! (defined (__x86_64__) && (defined (__GNUC__) || defined (__clang__)))
    return SimdPath::scalar;
   #else
    static const bool supported = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    return supported ? SimdPath::avx2 : SimdPath::scalar;
   #endif
}

} // namespace orvane
