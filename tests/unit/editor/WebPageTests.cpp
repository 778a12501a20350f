// Unit tests of opening the maker's web page: no child process is ever left in the
// host, the address reaches the opener intact, and a page that no browser opened is
// told in the message log. The openers are small scripts or missing programs, so no
// browser starts.

#include "EditorFixture.h"
#include "editor/WebPageLauncher.h"

#include <fstream>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace orvane::test
{
namespace
{

/** The ids of this process's children, running or exited and not yet waited for
    (zombies), read from /proc; waits for none. The tests compare sets rather than
    expect none, since the framework may leave children of its own (it runs gsettings
    when it first looks at the display). */
std::set<int> childProcesses()
{
    std::set<int> children;
    const auto self = getpid();

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();

        if (pid <= 0)
            continue;

        // "pid (command) state ppid ...", one line: the command may hold blanks and
        // parentheses. A process reaped since the folder was listed leaves nothing to
        // read, or a read that fails, which getline (unlike a stream iterator) turns
        // into a failed stream rather than an exception.
        std::ifstream statFile (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
        std::string stat;
        std::getline (statFile, stat);
        const auto commandEnd = stat.rfind (')');

        if (commandEnd == std::string::npos)
            continue;

        std::istringstream afterCommand (stat.substr (commandEnd + 1));
        std::string state;
        int parent = 0;

        if (afterCommand >> state >> parent && parent == self)
            children.insert (pid);
    }

    return children;
}

/** Calls poll until it returns true or five seconds have passed. */
template <typename Poll>
void pollUntil (Poll&& poll)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (! poll() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
}

/** The failures the launcher reports until it awaits no opener any more. */
juce::StringArray failuresOnceSettled (WebPageLauncher& launcher)
{
    juce::StringArray failures;
    pollUntil ([&] { failures.addArray (launcher.takeFailures()); return launcher.numAwaited() == 0; });
    return failures;
}

/** A shell script in a temporary file, to stand in for the opener. */
struct OpenerScript
{
    explicit OpenerScript (const juce::String& body, bool executable = true)
    {
        file.getFile().replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
        file.getFile().setExecutePermission (executable);
    }

    juce::String path() const   { return file.getFile().getFullPathName(); }

    juce::TemporaryFile file;
};

/** Has the kernel reap this process's children, as a host does that ignores SIGCHLD,
    until the guard goes, then puts the previous handling back however the test ends. */
class ChildSignalsIgnored
{
public:
    ChildSignalsIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        installed = sigaction (SIGCHLD, &ignore, &previous) == 0;
    }

    ~ChildSignalsIgnored()
    {
        if (installed)
            sigaction (SIGCHLD, &previous, nullptr);
    }

    bool installed = false;

private:
    struct sigaction previous {};

    JUCE_DECLARE_NON_COPYABLE (ChildSignalsIgnored)
};

const juce::String page { "https://example.org/orvane" };

//==============================================================================
// A page counts as not opened when the opener cannot be started (not found, not
// executable) or exits with a failure status, as xdg-open does when it finds no browser.
// What the opener prints tells nothing: xdg-open and the browsers it starts chatter on
// both outputs whether or not the page opened.
TEST (WebPageLauncher, ReportsEachPageNoOpenerOpenedAndLeavesNoChildProcess)
{
    const OpenerScript succeeds ("exit 0"), findsNoBrowser ("exit 3"), notExecutable ("exit 0", false);
    const OpenerScript chattersOnOutput ("echo 'Opening in existing browser session.'; exit 0"),
                       chattersOnErrors ("echo 'gio: Operation not supported' >&2; exit 0"),
                       chattersOnBoth ("echo 'Opening in existing browser session.'; echo 'warning' >&2; exit 0"),
                       printsSuccessButFails ("echo 0; echo 0 >&2; exit 3");

    struct Case
    {
        const char* what;
        juce::String opener;
        bool opens;
    };

    const Case cases[] {
        { "an opener that opens the page",                succeeds.path(),              true },
        { "an opener found on the PATH",                  "true",                       true },
        { "an opener that finds no browser",              findsNoBrowser.path(),        false },
        { "an opener that fails on the PATH",             "false",                      false },
        { "a missing opener",                             "/nonexistent/xdg-open",      false },
        { "an opener not on the PATH",                    "orvane-no-such-opener",      false },
        { "an opener that is not executable",             notExecutable.path(),         false },
        { "an opener that prints a line on its output",   chattersOnOutput.path(),      true },
        { "an opener that prints a line on its errors",   chattersOnErrors.path(),      true },
        { "an opener that prints on both outputs",        chattersOnBoth.path(),        true },
        { "an opener that prints 0 and finds no browser", printsSuccessButFails.path(), false }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto childrenBefore = childProcesses();
        WebPageLauncher launcher (c.opener);

        for (int click = 0; click < 3; ++click)
            launcher.open (page);

        const auto failures = failuresOnceSettled (launcher);
        EXPECT_EQ (launcher.numAwaited(), 0);
        EXPECT_EQ (failures, c.opens ? juce::StringArray() : juce::StringArray (page, page, page));
        EXPECT_EQ (childProcesses(), childrenBefore) << "a child process was left once the openers had ended";
        EXPECT_TRUE (launcher.takeFailures().isEmpty()) << "a failure is reported once";
    }
}

TEST (WebPageLauncher, HandsTheAddressToTheOpenerAsOneArgumentUntouched)
{
    const juce::TemporaryFile received;
    const OpenerScript opener ("printf '%s|%s' \"$#\" \"$1\" > '" + received.getFile().getFullPathName() + "'");

    const juce::String address { "https://example.org/a page?x=$HOME&y=`id`;z='q\"r' -n" };
    WebPageLauncher launcher (opener.path());
    launcher.open (address);

    EXPECT_TRUE (failuresOnceSettled (launcher).isEmpty());
    EXPECT_EQ (received.getFile().loadFileAsString(), "1|" + address);
}

// A generic xdg-open runs the browser in the foreground and exits only when it is
// closed, with whatever status the browser leaves: that page did open.
TEST (WebPageLauncher, AnOpenerStillRunningAfterTheTimeoutOpenedThePage)
{
    const OpenerScript browserInForeground ("sleep 2; exit 1");
    WebPageLauncher launcher (browserInForeground.path(), 200);
    const auto childrenBefore = childProcesses();
    const auto start = juce::Time::getMillisecondCounter();

    launcher.open (page);

    const auto failures = failuresOnceSettled (launcher);
    EXPECT_TRUE (failures.isEmpty());
    EXPECT_EQ (launcher.numAwaited(), 0);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1500u) << "the launcher waited for the opener to end";
    EXPECT_EQ (childProcesses(), childrenBefore);
}

TEST (WebPageLauncher, LeavesNoChildProcessWhenDestroyedRightAfterOpening)
{
    const auto childrenBefore = childProcesses();

    {
        WebPageLauncher launcher ("true");
        launcher.open (page);
        launcher.open (page);
    }

    EXPECT_EQ (childProcesses(), childrenBefore);
}

//==============================================================================
class LogoWebPage : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
    }

    /** Puts the desktop's platform in place, with the given opener for web pages. */
    void useDesktopPlatform (const juce::String& opener)
    {
        platform = nullptr;   // the recording platform goes
        access->setPlatform (EditorPlatform::createDefault (opener));
    }

    /** Ticks the editor until done() holds, then once more a moment later: time for a
        late report, right or wrong. */
    template <typename Done>
    void tickUntilSettled (Done&& done)
    {
        pollUntil ([&] { tick(); return done(); });
        juce::Thread::sleep (300);
        tick();
    }

    int logLinesSaying (const juce::String& message) const
    {
        int count = 0;

        for (const auto& line : juce::StringArray::fromLines (processor.messageLog.getText()))
            if (line.fromFirstOccurrenceOf (" ", false, false) == message)
                ++count;

        return count;
    }
};

TEST_F (LogoWebPage, ClicksOnTheLogoLeaveNoChildProcessAndTellAPageThatDidNotOpen)
{
    const auto message = "Could not open page " + juce::String (OrvaneAudioProcessorEditor::makerWebPage);
    EXPECT_EQ (message, "Could not open page https://zendrafel.com/orvane");

    for (const auto opens : { true, false })
    {
        SCOPED_TRACE (opens ? "the opener opens the page" : "the opener is missing");
        const auto childrenBefore = childProcesses();
        useDesktopPlatform (opens ? "true" : "/nonexistent/xdg-open");
        const auto linesBefore = logLinesSaying (message);

        for (int click = 0; click < 3; ++click)
            clickAt (logo());

        const auto expectedLines = linesBefore + (opens ? 0 : 3);
        tickUntilSettled ([&] { return logLinesSaying (message) >= expectedLines && childProcesses() == childrenBefore; });

        EXPECT_EQ (childProcesses(), childrenBefore) << "a click on the logo left a child process";
        EXPECT_EQ (logLinesSaying (message), expectedLines);
    }
}

// A host that ignores SIGCHLD has the kernel reap the shells that start the openers,
// so there is nothing left for the launcher to collect: that is no page left unopened.
// The children are not compared here: the kernel reaps any that ends, the framework's too.
TEST_F (LogoWebPage, AHostIgnoringChildSignalsIsToldOnlyOfPagesThatDidNotOpen)
{
    const ChildSignalsIgnored childSignalsIgnored;
    ASSERT_TRUE (childSignalsIgnored.installed);
    const auto message = "Could not open page " + juce::String (OrvaneAudioProcessorEditor::makerWebPage);

    for (const auto opens : { true, false })
    {
        SCOPED_TRACE (opens ? "the opener opens the page" : "the opener is missing");
        useDesktopPlatform (opens ? "true" : "/nonexistent/xdg-open");
        const auto linesBefore = logLinesSaying (message);

        for (int click = 0; click < 3; ++click)
            clickAt (logo());

        const auto expectedLines = linesBefore + (opens ? 0 : 3);
        tickUntilSettled ([&] { return logLinesSaying (message) >= expectedLines; });
        EXPECT_EQ (logLinesSaying (message), expectedLines);
    }
}

} // namespace
} // namespace orvane::test
