#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace orvane
{

/** Opens web pages with the desktop's opener program (xdg-open by default) and
    learns whether the opener failed, without leaving a child process in the host.

    open() starts /bin/sh, which starts the opener in a background subshell and exits
    at once; takeFailures() collects that shell, or the destructor waits the moment it
    takes. The subshell is thereby orphaned: init (or the session's subreaper)
    reaps it, not the host, unless the host has made itself a subreaper. It
    waits for the opener and writes the opener's exit status into a pipe, which
    takeFailures() reads without blocking.

    On Linux and the BSDs, that is; elsewhere the system opens the page with the
    default browser and says at once whether it could.

    One thread at a time (the editor uses it on the message thread).
*/
class WebPageLauncher
{
public:
    /** program: the opener, searched on the PATH unless it contains a slash; it gets
        the address as its only argument. An opener that has not exited after
        reportTimeoutMs is taken to have opened the page: it is running the browser. */
    static constexpr const char* defaultOpener = "xdg-open";

    explicit WebPageLauncher (juce::String program = defaultOpener, int reportTimeoutMs = 10000);

    /** Stops listening to openers still running; they run on. */
    ~WebPageLauncher();

    /** Starts opening the address in a browser and returns at once; call
        takeFailures() from time to time, which also collects the processes started. */
    void open (const juce::String& address);

    /** The addresses that could not be opened since the last call, in the order found: the
        opener could not be started (not found or not executable), or it exited with
        a failure status (xdg-open exits with 3 when it finds no browser). Never blocks. */
    juce::StringArray takeFailures();

    /** How many openers are started but have neither reported nor timed out; until
        then the shell that started one may still be a child of this process. */
    int numAwaited() const noexcept   { return (int) awaited.size(); }

private:
    struct AwaitedOpener
    {
        int shell;             // process id of the shell until it is collected, then 0
        int statusPipe;        // read end, non-blocking
        juce::String address;
        juce::uint32 startMs;
        std::string status;    // what the subshell has written so far
    };

    /** Reads what has arrived; true once the opener's outcome is known or no longer awaited. */
    bool settle (AwaitedOpener& opener, juce::uint32 nowMs);

    juce::String program;
    int reportTimeoutMs;
    std::vector<AwaitedOpener> awaited;
    juce::StringArray failures;

    JUCE_DECLARE_NON_COPYABLE (WebPageLauncher)
};

} // namespace orvane
