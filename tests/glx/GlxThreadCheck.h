#pragma once

// What the tests see of the GLX thread check (GlxThreadCheck.cpp) preloaded
// into their process.

#include <dlfcn.h>

namespace orvane::test
{

/** The check's count of GLX contexts made current for the first time, or -1
    when the check is not preloaded. */
inline int glxContextsBound()
{
    using Count = int (*)();
    static const auto count = reinterpret_cast<Count> (dlsym (RTLD_DEFAULT, "orvaneGlxContextsBound"));
    return count != nullptr ? count() : -1;
}

} // namespace orvane::test
