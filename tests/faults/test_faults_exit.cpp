// Exit in every mode and by every way a user has: the log is closed, nothing more is written,
// and Exit itself fails at nothing.
#include "FaultSupport.h"

#include <QTest>
#include <QWidget>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The tables below hold lambdas that are not members of the fixture, so what they call through an
// ExitFixture& has to be public here.
class ExitFixture : public SimFixture {
public:
    using SimFixture::Click;
    QWidget* Window() const { return m_dlg->GetSafeHwnd(); }
};

struct ExitMode {
    const char* name;
    // Runs in the emptied working directory before Launch, so that a directory or a link can
    // already stand under the log's name when the program opens it.
    void (*beforeLaunch)();
    void (*afterLaunch)(ExitFixture&); // brings the window into the mode
};

TEST_F(ExitFixture, ExitInEveryModeClosesTheLogAndWritesNothing) {
    static const ExitMode kModes[] = {
        {"simulating", [] {}, [](ExitFixture&) {}},
        {"viewing", [] {}, [](ExitFixture& f) { f.Click(IDC_SHOW_LOG); }},
        {"viewing ended", [] {},
         [](ExitFixture& f) {
             // The log holds the launch record alone, which Show Log displays, so a single Next
             // State Trans. meets the end and viewing is over.
             f.Click(IDC_SHOW_LOG);
             f.Click(IDC_NEXT_TRANS);
         }},
        {"viewing a deleted log", [] {},
         [](ExitFixture& f) {
             fs::remove(kLog);
             f.Click(IDC_SHOW_LOG);
         }},
        {"writer never opened", [] { fs::create_directory(kLog); },
         [](ExitFixture& f) { f.Click(IDC_ADD_LOCAL); }},
        {"writer refused", [] { fs::create_symlink("/dev/full", kLog); },
         [](ExitFixture& f) { f.Click(IDC_ADD_LOCAL); }},
    };
    struct Way {
        const char* name;
        void (*exit)(ExitFixture&);
    };
    static const Way kWays[] = {
        {"the Exit button", [](ExitFixture& f) { f.Click(IDCANCEL); }},
        {"Escape", [](ExitFixture& f) { QTest::keyClick(f.Window(), Qt::Key_Escape); }},
        {"the close box", [](ExitFixture& f) { f.Window()->close(); }},
    };
    Diagnostics said;
    for (const ExitMode& mode : kModes) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(mode.name) + ", by " + way.name);
            // Six modes by three ways make 18 runs, and what one leaves behind must not reach the
            // next. remove_all deletes a symbolic link itself, not its target.
            for (const auto& entry : fs::directory_iterator(m_dir.path()))
                fs::remove_all(entry.path());
            mode.beforeLaunch();
            Launch(true);
            mode.afterLaunch(*this);
            // Taken after afterLaunch, so that what the mode itself wrote or reported is not
            // counted against Exit.
            const std::string before = FileKind(kLog);
            const std::size_t saidBefore = said.lines.size();
            way.exit(*this);
            EXPECT_TRUE(m_dlg->IsEnded());
            EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
            EXPECT_FALSE(m_dlg->GetSafeHwnd()->isVisible());
            const std::string log = (m_dir.path() / kLog).string();
            // Asked before m_dlg.reset(), or a close by the destructor would pass for one by Exit.
            // /dev/full is listed because a descriptor opened through the link refers to the
            // link's target.
            EXPECT_FALSE(HoldsOpen({log, "/dev/full"})) << "the log is closed at Exit";
            m_dlg.reset();
            EXPECT_EQ(FileKind(kLog), before);
            EXPECT_EQ(said.lines.size(), saidBefore) << "Exit itself fails at nothing";
        }
    }
}

} // namespace
