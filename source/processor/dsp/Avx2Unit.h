// Include first in every translation unit compiled for AVX2 and FMA (those whose
// names end in Avx2.cpp). Such a unit runs only after bestSimdPath() found both
// on the CPU, so none of its code may be reachable from anywhere else:
//
// Every inline function and template instance that a unit uses is compiled into
// it, here with VEX-encoded instructions. Where the compiler keeps one out of line
// (always without optimisation, and often for larger ones) it emits a weak copy,
// and the linker keeps a single copy of a weak symbol for all its callers: this
// unit's AVX2 copy may be the one that the scalar code calls, on a CPU without AVX2.
// Code that runs when the library loads (a static initialiser) runs on every CPU.
//
// So an AVX2 unit
//  - uses no inline function or template instance of the standard library, the
//    framework or our scalar code; it writes what it needs in its own anonymous
//    namespace (a float's magnitude is one _mm_andnot_ps);
//  - shares inline functions only with other AVX2 units, in namespace
//    orvane::avx2, which no other unit uses (VectorMathAvx2.h);
//  - calls the scalar code it hands work back to through a function pointer
//    (avx2::ScalarFormula), so that the call reaches the scalar unit's own copy;
//  - shares with the scalar units only headers that declare functions and define
//    types, or templates it instantiates with its own anonymous-namespace types;
//  - holds no object with a static initialiser.
//
// The test avx2_unit_isolation compiles these units without optimisation and fails
// when one defines a weak function outside orvane::avx2, or has a static initialiser.
#pragma once

#if ! defined (__AVX2__) || ! defined (__FMA__)
 #error "compile this unit with ORVANE_AVX2_OPTIONS (cmake/OrvaneSources.cmake)"
#endif

// The vector code must give the scalar code's floats bit for bit.
#include "ContractionOff.h"
