#pragma once

#include <EGL/egl.h>

#include <string>

namespace orvane::test
{

/** A desktop OpenGL 3.3 compatibility context on Mesa's surfaceless EGL platform,
    current on the constructing thread: no window and no display server needed.
*/
class EglContext
{
public:
    EglContext();
    ~EglContext();

    EglContext (const EglContext&) = delete;
    EglContext& operator= (const EglContext&) = delete;

    bool isCurrent() const noexcept { return current; }

    /** Why the context could not be made, empty when it is current. */
    const std::string& getError() const noexcept { return error; }

private:
    bool create();
    bool fail (const std::string& what);

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool current = false;
    std::string error;
};

} // namespace orvane::test
