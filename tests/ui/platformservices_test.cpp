/*
 * Tests the locks, the clipboard, key-state snapshots and file dialogs on top of the platform
 * layer that the NS* and GetKeys headers provide. The tests drive that layer directly:
 * declareTypes fills the general pasteboard, KeyboardState sets or releases keys, and
 * NSSavePanel::setProvider installs a scripted provider in place of a real dialog. These are
 * reached through static functions, so fixtures reset them in SetUp and TearDown to keep one
 * test's state out of the next. The file-dialog test with no provider instead clears the display
 * variables so that no real dialog can appear.
 */
#include "ui/clipboard.h"
#include "ui/filedialog.h"
#include "ui/keystate.h"
#include "ui/lock.h"
#include "ui/timer.h"
#include "ui/timertask.h"
#include "util/ref.h"

#include "dialog/NSSavePanel.h"
#include "keyboard/GetKeys.h"
#include "pasteboard/NSPasteboard.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Locks

TEST(LockThreads, AutoLockExcludesOtherThreads)
{
    // Two threads each add 20000. Without mutual exclusion some increments would be lost and the
    // total would fall short of 40000.
    ui::Lock lock;
    long counter = 0;
    auto work = [&lock, &counter]() {
        for (int i = 0; i < 20000; ++i) {
            // The guard lives for one loop iteration, so the lock is taken and released 20000
            // times per thread.
            ui::AutoLock guard(lock);
            ++counter;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}

TEST(LockThreads, RecursiveLockIsHeldUntilUnlockedAsOftenAsLocked)
{
    ui::RecursiveLock lock;
    long counter = 0;
    auto work = [&lock, &counter]() {
        for (int i = 0; i < 10000; ++i) {
            // The second lock on the same thread must not deadlock. The increment between the two
            // unlocks must still be excluded from the other thread, so the lock is held until it
            // has been unlocked twice: 2 increments × 10000 × 2 threads = 40000.
            lock.lock();
            lock.lock();
            ++counter;
            lock.unlock();
            ++counter;
            lock.unlock();
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}

// Clipboard

class ClipboardTest : public ::testing::Test {
protected:
    // Declaring no types empties the general pasteboard before each test.
    void SetUp() override { NSPasteboard::generalPasteboard()->declareTypes({}, 0); }

    // getText hands back a buffer that the caller frees with free. A null result fails the
    // expectation here but is read as "" so the test can go on.
    static std::string text()
    {
        char* text = ui::Clipboard::getText();
        EXPECT_NE(nullptr, text);
        std::string result = text ? text : "";
        free(text);
        return result;
    }
};

TEST_F(ClipboardTest, EmptyPasteboardGivesAnEmptyTextNotNull)
{
    EXPECT_EQ("", text());
}

TEST_F(ClipboardTest, TextRoundTrips)
{
    ui::Clipboard::setText("abc");
    EXPECT_EQ("abc", text());
    ui::Clipboard::setText("line 1\nline 2");
    EXPECT_EQ("line 1\nline 2", text());
    ui::Clipboard::setText("");
    EXPECT_EQ("", text());
}

TEST_F(ClipboardTest, SettingTheTextReplacesEveryOtherType)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    // The pasteboard starts out holding an HTML string next to the plain string type.
    pasteboard->declareTypes({"public.html", NSStringPboardType}, 0);
    pasteboard->setString("<b>x</b>", "public.html");
    ui::Clipboard::setText("plain");
    std::string html;
    // setText declares only its own type, so the HTML entry is gone afterwards.
    EXPECT_FALSE(pasteboard->stringForType("public.html", &html));
    EXPECT_EQ("plain", text());
}

TEST_F(ClipboardTest, TextIsAsciiBothWays)
{
    // Another application put text with non-ASCII characters there.
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes({NSStringPboardType}, 0);
    // Each multi-byte non-ASCII character reads back as a single '?', whatever its length in
    // bytes.
    pasteboard->setString("caf\xC3\xA9 \xE2\x82\xAC" "5", NSStringPboardType);
    EXPECT_EQ("caf? ?5", text());

    // The conversion to ASCII also happens on the way in: the single high byte is stored as '?'.
    ui::Clipboard::setText("na\xEFve");
    EXPECT_EQ("na?ve", text());
}

TEST_F(ClipboardTest, NullTextStoresAnEmptyText)
{
    ui::Clipboard::setText("abc");
    // A null text still replaces "abc", leaving an empty text rather than the old one.
    ui::Clipboard::setText(0);
    EXPECT_EQ("", text());
}

TEST_F(ClipboardTest, NonStringContentsGiveAnEmptyText)
{
    // With only a non-string type declared, getText gives an empty string, not null.
    NSPasteboard::generalPasteboard()->declareTypes({"public.png"}, 0);
    EXPECT_EQ("", text());
}

// Key state

class KeyStateTest : public ::testing::Test {
protected:
    // Keys are released both before and after each test so that keys held in one test cannot leak
    // into another.
    void SetUp() override { KeyboardState::releaseAllKeys(); }
    void TearDown() override { KeyboardState::releaseAllKeys(); }
};

TEST_F(KeyStateTest, SnapshotReportsHeldKeysAndChanges)
{
    KeyboardState::setKeyDown(0, true);
    // A KeyState takes its snapshot when it is constructed and does not follow later key changes.
    ui::KeyState held;
    EXPECT_TRUE(held.isPressed(0));
    KeyboardState::setKeyDown(0, false);
    ui::KeyState released;
    EXPECT_FALSE(released.isPressed(0));
    // The first snapshot is not refreshed.
    EXPECT_TRUE(held.isPressed(0));
    // isChanged compares the same key in two snapshots and gives the same answer whichever one is
    // the receiver.
    EXPECT_TRUE(released.isChanged(held, 0));
    EXPECT_TRUE(held.isChanged(released, 0));
    for (int key = 1; key < 128; ++key) {
        EXPECT_FALSE(released.isChanged(held, key)) << key;
    }
}

// Key k lives in bit k % 8 of byte k / 8. For example, 55 is bit 7 of byte 6 (0x80), 56 is bit 0
// of byte 7 (0x01) and 9 is bit 1 of byte 1 (0x02).
TEST_F(KeyStateTest, KeyMapLayoutIsBitKMod8OfByteKDiv8)
{
    const int keys[] = {1, 9, 55, 56, 127};
    for (int key : keys) {
        KeyboardState::setKeyDown(key, true);
    }
    KeyMap map;
    GetKeys(map);
    unsigned char bytes[16];
    // 16 bytes of 8 bits each cover key codes 0 to 127.
    static_assert(sizeof(map) == sizeof(bytes), "16 bytes");
    memcpy(bytes, map, sizeof(bytes));
    unsigned char expected[16] = {0};
    expected[0] = 0x02;   // key 1
    expected[1] = 0x02;   // key 9
    expected[6] = 0x80;   // key 55
    expected[7] = 0x01;   // key 56
    expected[15] = 0x80;  // key 127
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(expected[i], bytes[i]) << "byte " << i;
    }
    ui::KeyState state;
    for (int key = 0; key < 128; ++key) {
        const bool held = 1 == key || 9 == key || 55 == key || 56 == key || 127 == key;
        EXPECT_EQ(held, state.isPressed(key)) << key;
    }
}

TEST(KeyStateDeathTest, KeyCodesOutsideTheMapAreAContractViolation)
{
    ui::KeyState state;
    // The regex escapes the parentheses of the assertion text. Only codes 0 to 127 are accepted,
    // by both isPressed and isChanged.
    EXPECT_DEATH(state.isPressed(128), "\\(0 <= keyCode && keyCode < 128\\)");
    EXPECT_DEATH(state.isChanged(state, -1), "\\(0 <= keyCode && keyCode < 128\\)");
}

// File dialogs

class ScriptedProvider : public FileDialogProvider {
public:
    // Records each request and the main run loop's mode at the time (null becomes ""), then runs
    // the optional hook as if the dialog were on screen. It then takes the next scripted answer.
    // An empty queue or an empty answer cancels and returns false; otherwise the path goes to
    // *file and true is returned.
    bool run(const FileDialogRequest& request, std::string* file) override
    {
        m_requests.push_back(request);
        m_modes.push_back(NSRunLoop::mainRunLoop()->currentMode()
                              ? NSRunLoop::mainRunLoop()->currentMode()
                              : "");
        if (m_whileShown) {
            m_whileShown();
        }
        if (m_answers.empty()) {
            return false;
        }
        const std::string answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        if (answer.empty()) {
            return false;
        }
        *file = answer;
        return true;
    }

    std::vector<FileDialogRequest> m_requests;
    std::vector<std::string> m_modes;
    std::vector<std::string> m_answers;  // "" cancels
    std::function<void()> m_whileShown;
};

class FileDialogTest : public ::testing::Test {
protected:
    // The provider is installed for each test and removed afterwards, so that tests without this
    // fixture reach the default provider.
    void SetUp() override { NSSavePanel::setProvider(&m_provider); }
    void TearDown() override { NSSavePanel::setProvider(0); }

    ScriptedProvider m_provider;
};

TEST_F(FileDialogTest, DefaultDialogIsAnOpenPanelWithoutTitleOrFolder)
{
    ui::FileDialog dialog;
    EXPECT_EQ(ui::FILE_DIALOG_OPEN, dialog.getMode());
    EXPECT_EQ(nullptr, dialog.getFile());
    EXPECT_EQ(nullptr, dialog.getDirectory());
    dialog.show();
    ASSERT_EQ(1u, m_provider.m_requests.size());
    EXPECT_FALSE(m_provider.m_requests[0].save);
    EXPECT_EQ("", m_provider.m_requests[0].title);
    EXPECT_EQ("", m_provider.m_requests[0].directory);
}

TEST_F(FileDialogTest, NextShowStartsInTheFolderOfTheFileChosenLast)
{
    ui::FileDialog dialog("Export", ui::FILE_DIALOG_SAVE);
    dialog.setDirectory("/home/user/start/");
    // Three scripted answers for four shows: the third cancels explicitly and the fourth finds the
    // queue empty.
    m_provider.m_answers = {"/tmp/one/two/meter.txt", "/var/data/other file.txt", ""};

    dialog.show();
    ASSERT_STREQ("/tmp/one/two/meter.txt", dialog.getFile());
    // The folder is the chosen path up to and including its last '/': "/tmp/one/two/meter.txt"
    // gives "/tmp/one/two/".
    EXPECT_STREQ("/tmp/one/two/", dialog.getDirectory());
    dialog.show();
    EXPECT_STREQ("/var/data/other file.txt", dialog.getFile());
    EXPECT_STREQ("/var/data/", dialog.getDirectory());
    // Cancelled: no file, and the folder is forgotten too.
    dialog.show();
    EXPECT_EQ(nullptr, dialog.getFile());
    EXPECT_EQ(nullptr, dialog.getDirectory());
    // The answer queue is empty by now, so this show cancels as well.
    dialog.show();

    ASSERT_EQ(4u, m_provider.m_requests.size());
    EXPECT_TRUE(m_provider.m_requests[0].save);
    EXPECT_EQ("Export", m_provider.m_requests[0].title);
    EXPECT_EQ("/home/user/start/", m_provider.m_requests[0].directory);
    // Each show starts in the folder of the file that was chosen before it.
    EXPECT_EQ("/tmp/one/two/", m_provider.m_requests[1].directory);
    EXPECT_EQ("/var/data/", m_provider.m_requests[2].directory);
    // The panel keeps the folder it was last told.
    EXPECT_EQ("/var/data/", m_provider.m_requests[3].directory);
}

TEST_F(FileDialogTest, SetDirectoryCopiesAndNullClears)
{
    ui::FileDialog dialog;
    std::string folder = "/a/b/";
    dialog.setDirectory(folder.c_str());
    // Changing the caller's string afterwards has no effect, so setDirectory keeps its own copy.
    folder[1] = 'z';
    EXPECT_STREQ("/a/b/", dialog.getDirectory());
    // Passing the dialog its own stored buffer must keep the value intact.
    dialog.setDirectory(dialog.getDirectory());
    EXPECT_STREQ("/a/b/", dialog.getDirectory());
    dialog.setDirectory(0);
    EXPECT_EQ(nullptr, dialog.getDirectory());
    // setFile has no effect on what getFile reports: it stays null until a show picks a file.
    dialog.setFile("/ignored");
    EXPECT_EQ(nullptr, dialog.getFile());
}

class CountingTask : public ui::TimerTask {
public:
    void run() override { ++m_runs; }
    int m_runs = 0;
};

TEST_F(FileDialogTest, MainRunLoopIsModalWhileTheDialogRuns)
{
    // The run-loop clock is switched to manual while the repeating 0.125-second timer exists, and
    // switched back at the end.
    RunLoopClock::setManual(true);
    auto task = util::adopt(new CountingTask);
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0, 0.125, true));
    unsigned handled = 99;
    // The hook runs the main run loop for one second in whatever mode is current while the dialog
    // is up.
    m_provider.m_whileShown = [&handled]() {
        NSRunLoop* main = NSRunLoop::mainRunLoop();
        handled = main->runFor(1.0, main->currentMode());
    };
    ui::FileDialog dialog;
    dialog.show();
    ASSERT_EQ(1u, m_provider.m_modes.size());
    EXPECT_EQ(std::string(NSModalPanelRunLoopMode), m_provider.m_modes[0]);
    // No source was handled and the timer task never ran while the mode was the modal panel mode.
    EXPECT_EQ(0u, handled);
    EXPECT_EQ(0, task->m_runs);
    // Once show returns, the main run loop has no current mode again.
    EXPECT_EQ(nullptr, NSRunLoop::mainRunLoop()->currentMode());
    // The timer is destroyed before the task it runs, and only then is the clock restored.
    timer.reset();
    task.reset();
    RunLoopClock::setManual(false);
}

TEST(FileDialogDefaultTest, WithoutADisplayTheDialogIsCancelled)
{
    // Both display variables are saved and unset. With no provider installed, the default dialog
    // path then has no display and cancels.
    const char* display = getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");

    ui::FileDialog dialog("Open", ui::FILE_DIALOG_OPEN);
    dialog.setDirectory("/tmp/");
    dialog.show();
    EXPECT_EQ(nullptr, dialog.getFile());
    // The cancel also clears the folder that was set before show.
    EXPECT_EQ(nullptr, dialog.getDirectory());

    // A variable is put back only if it was set before the test.
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    if (wayland) {
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    }
}

TEST(FileDialogDeathTest, UnknownModeIsAContractViolation)
{
    // 2 is outside the modes the constructor's check accepts, so constructing the dialog stops the
    // process.
    EXPECT_DEATH(ui::FileDialog dialog("x", static_cast<ui::FileDialogMode>(2)),
                 "\\(mode < FILE_DIALOG__count\\)");
}

}
