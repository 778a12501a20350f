/*
 * Builds an OpenGL context with no window on Mesa's surfaceless EGL platform and makes it current
 * on the constructing thread. The constructor runs create, whose steps must go in order: display,
 * initialise, bind the API, choose a config, create the context, make it current. Each failing
 * step returns through fail, which records the step and the EGL error code in error and leaves
 * current false. The destructor undoes only what was made.
 */
#include "EglContext.h"

#include <EGL/eglext.h>

#include <cstdio>

namespace orvane::test
{

EglContext::EglContext()
{
    current = create();
}

bool EglContext::create()
{
    // The surfaceless platform is reached through an extension entry point, so it is looked up at
    // run time and may be absent.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));

    if (getPlatformDisplay == nullptr)
        return fail ("EGL offers no eglGetPlatformDisplayEXT");

    display = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);

    if (display == EGL_NO_DISPLAY)
        return fail ("no surfaceless Mesa display");

    if (! eglInitialize (display, nullptr, nullptr))
    {
        // Reset so the destructor does not terminate a display that never initialised.
        display = EGL_NO_DISPLAY;
        return fail ("eglInitialize failed on the surfaceless Mesa display");
    }

    if (! eglBindAPI (EGL_OPENGL_API))
        return fail ("eglBindAPI (EGL_OPENGL_API) failed");

    // Surfaceless configs have no window bit, so ask for no surface type at all.
    const EGLint configAttributes[] = { EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint configCount = 0;

    // A successful call can still match no config, so the count is checked too.
    if (! eglChooseConfig (display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return fail ("no EGL config renders desktop OpenGL");

    const EGLint contextAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, 3,
                                         EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE };
    context = eglCreateContext (display, config, EGL_NO_CONTEXT, contextAttributes);

    if (context == EGL_NO_CONTEXT)
        return fail ("no OpenGL 3.3 compatibility context");

    if (! eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail ("the context cannot be made current without a surface");

    return true;
}

EglContext::~EglContext()
{
    if (display == EGL_NO_DISPLAY)
        return;

    // Unbind first so the context is no longer current when it is destroyed.
    eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);

    if (context != EGL_NO_CONTEXT)
        eglDestroyContext (display, context);

    eglTerminate (display);
}

bool EglContext::fail (const std::string& what)
{
    char code[16];
    // The error is read at once so no later EGL call replaces it; a 0x prefix and four hex digits
    // fit the 16-byte buffer with room to spare.
    std::snprintf (code, sizeof (code), "0x%04x", (unsigned) eglGetError());
    error = what + " (EGL error " + code + "); install Mesa's EGL and DRI drivers (libegl1, libgl1-mesa-dri)";
    return false;
}

} // namespace orvane::test
