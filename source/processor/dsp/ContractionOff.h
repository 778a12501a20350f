// Include first in a file whose floating-point results must match another path
// bit for bit: a fused multiply-add rounds differently, so the compiler may not
// contract a multiply and an add there, whatever the build flags. Everything
// after the include, the framework's inline code included, is compiled that way.
// Never compile such a file with -ffast-math either.
#pragma once

#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif
