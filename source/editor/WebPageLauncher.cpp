#include "WebPageLauncher.h"

#include <utility>

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/wait.h>
 #include <unistd.h>

 extern char** environ;
#endif

namespace orvane
{

WebPageLauncher::WebPageLauncher (juce::String programToUse, int timeoutMs)
    : program (std::move (programToUse)), reportTimeoutMs (timeoutMs)
{
}

#if ! (JUCE_LINUX || JUCE_BSD)

// The system opens the page with the default browser and says at once whether it could.
WebPageLauncher::~WebPageLauncher() = default;

void WebPageLauncher::open (const juce::String& address)
{
    if (! juce::URL (address).launchInDefaultBrowser())
        failures.add (address);
}

juce::StringArray WebPageLauncher::takeFailures()
{
    return std::exchange (failures, {});
}

#else

// JUCE's own launcher forks a shell here that nothing ever waits for, which leaves a
// zombie process in the host for every page opened, and it fails without a word.

namespace
{
    // $1 is the opener, $2 the address. The subshell in the background outlives the
    // shell, waits for the opener and writes its exit status (127 when it was not
    // found, 126 when it could not be executed) to the shell's standard output, the
    // status pipe. The opener's own output goes nowhere, so it never holds the pipe.
    constexpr const char* openerScript = "(\"$1\" \"$2\" >/dev/null; echo $?) &";

    /** Starts the shell with the status pipe as its output and nothing else of the
        host's: no other descriptors, a fresh session (no terminal's signals reach the
        browser), no blocked signals and default handling of the usual ones. */
    int spawnShell (pid_t& pid, int statusPipeWriteEnd, const juce::String& program, const juce::String& address)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, statusPipeWriteEnd, 1);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np (&actions, 3);

        posix_spawnattr_t attributes;
        posix_spawnattr_init (&attributes);
        sigset_t signals;
        sigemptyset (&signals);
        posix_spawnattr_setsigmask (&attributes, &signals);

        for (auto s : { SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP })
            sigaddset (&signals, s);

        posix_spawnattr_setsigdefault (&attributes, &signals);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

        const auto programText = program.toStdString();
        const auto addressText = address.toStdString();
        char* const arguments[] { const_cast<char*> ("/bin/sh"), const_cast<char*> ("-c"), const_cast<char*> (openerScript),
                                  const_cast<char*> ("sh"), const_cast<char*> (programText.c_str()),
                                  const_cast<char*> (addressText.c_str()), nullptr };

        const auto result = posix_spawn (&pid, "/bin/sh", &actions, &attributes, arguments, environ);

        posix_spawnattr_destroy (&attributes);
        posix_spawn_file_actions_destroy (&actions);
        return result;
    }

    /** Collects the shell's exit, waiting for it when asked to; the shell exits as soon
        as it has started the subshell. Returns the process id while the shell still
        runs, else 0; failed is set when the shell itself failed (then no subshell
        reports). A host that has its children reaped for it leaves nothing to collect. */
    pid_t collectShell (pid_t shell, bool wait, bool& failed)
    {
        int status = 0;
        pid_t result;

        do
            result = waitpid (shell, &status, wait ? 0 : WNOHANG);
        while (result < 0 && errno == EINTR);

        if (result == 0)
            return shell;

        failed = result > 0 && ! (WIFEXITED (status) && WEXITSTATUS (status) == 0);
        return 0;
    }

    /** The opener's exit status as the subshell wrote it: digits and a newline. */
    bool reportsSuccess (const std::string& status)
    {
        return status == "0\n";
    }
}

WebPageLauncher::~WebPageLauncher()
{
    // A shell still starting its subshell is waited for, which takes a moment at most;
    // a subshell that reports later finds the pipe closed and ends.
    for (auto& opener : awaited)
    {
        bool failed = false;

        if (opener.shell != 0)
            collectShell (opener.shell, true, failed);

        close (opener.statusPipe);
    }
}

void WebPageLauncher::open (const juce::String& address)
{
    int statusPipe[2];

    if (pipe2 (statusPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        failures.add (address);
        return;
    }

    pid_t shell = 0;
    const auto spawnError = spawnShell (shell, statusPipe[1], program, address);
    close (statusPipe[1]);

    if (spawnError != 0)
    {
        close (statusPipe[0]);
        failures.add (address);
        return;
    }

    // The shell is collected by takeFailures(), so that a click never waits for it.
    awaited.push_back ({ shell, statusPipe[0], address, juce::Time::getMillisecondCounter(), {} });
}

bool WebPageLauncher::settle (AwaitedOpener& opener, juce::uint32 nowMs)
{
    if (opener.shell != 0)
    {
        bool failed = false;
        opener.shell = collectShell (opener.shell, false, failed);

        if (failed)
        {
            failures.add (opener.address);
            return true;
        }

        if (opener.shell != 0)
            return false;
    }

    char buffer[16];

    for (;;)
    {
        const auto n = read (opener.statusPipe, buffer, sizeof (buffer));

        if (n > 0)
        {
            opener.status.append (buffer, (size_t) n);
            continue;
        }

        if (n < 0 && errno == EINTR)
            continue;

        if (n == 0)
        {
            // The subshell has ended: it reported the opener's status, or it was
            // killed before it could, which leaves the page unopened as far as we know.
            if (! reportsSuccess (opener.status))
                failures.add (opener.address);

            return true;
        }

        if (errno == EAGAIN)
            return nowMs - opener.startMs >= (juce::uint32) reportTimeoutMs;

        return true;   // the pipe itself failed: nothing more will come from it
    }
}

juce::StringArray WebPageLauncher::takeFailures()
{
    const auto now = juce::Time::getMillisecondCounter();

    for (auto it = awaited.begin(); it != awaited.end();)
    {
        if (settle (*it, now))
        {
            close (it->statusPipe);
            it = awaited.erase (it);
        }
        else
        {
            ++it;
        }
    }

    return std::exchange (failures, {});
}

#endif

} // namespace orvane
