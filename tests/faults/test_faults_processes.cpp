// Other processes: the program killed at any moment loses no record it showed, and two
// instances on one log keep whole records, each in its own order.
#include "FaultSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A random action that the window offers now, and the record it writes so far as it is known
// before it happens (the new state of an event is the program's to say).
struct Action {
    // One line of the driver's input, such as "click 1000" or "row Nominal".
    std::string command;
    Rec record;
};
// Forces a row when no event button is enabled, otherwise in about one draw in five; the rest
// click a random enabled event. The caller's generator is advanced, so the picks depend on its
// seed and on the answers so far.
Action PickAction(const Answer& now, std::mt19937& rng) {
    std::vector<int> events;
    for (const int id : yox::flow::kEventButtons)
        if (now.Enabled(id))
            events.push_back(id);
    if (events.empty() || rng() % 5 == 0) {
        std::string row;
        // Draws again until the row differs from the selected one, so the list must hold at least
        // one other row.
        do {
            row = yox::flow::kListRows[rng() % yox::flow::kListRows.size()];
        } while (row == now.row);
        return {"row " + row, {now.row, "State forced", row}};
    }
    const int id = events[rng() % events.size()];
    return {"click " + std::to_string(id), {now.row, EventTextOf(id), ""}};
}

// Killed at any moment, the program has lost no record that it showed: every record it
// acknowledged is in the log, whole, and at most the one then in flight follows.
TEST(FaultsProcess, KilledAtAnyMomentLosesNoShownRecord) {
    TempWorkDir dir;
    std::mt19937 rng(20240611);
    // The log's content after the previous run. The directory outlives the runs, so one log grows
    // through all 40.
    std::string before;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int mode = run % 4; // 0: while starting, 1: after an answer, 2 and 3: in flight
        ChildProcess child(DriverIn(dir.path()));
        ASSERT_TRUE(child.Started());
        std::string acked;
        std::optional<Rec> inFlight;
        if (mode == 0) {
            // Up to 0.2 s, so the kill may land before, during or after the launch record; the
            // record is therefore allowed but not required.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200'000));
            inFlight = Rec{"", "Simulation launched", "Null"};
        } else {
            std::optional<Answer> now = ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
            ASSERT_TRUE(now && now->action == "launch");
            acked += kLaunch;
            const int steps = static_cast<int>(rng() % 20);
            // Sends 1 to 20 actions. In modes 2 and 3 the last is sent but its answer is not read,
            // so its record may or may not be in the log; in mode 1 all are answered and nothing
            // is in flight.
            for (int s = 0; s <= steps; ++s) {
                const Action a = PickAction(*now, rng);
                ASSERT_TRUE(child.Send(a.command));
                if (s == steps && mode != 1) {
                    if (mode == 3)
                        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
                    inFlight = a.record;
                    break;
                }
                now = ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
                ASSERT_TRUE(now) << a.command;
                ASSERT_TRUE(a.record.next.empty() || a.record.next == now->row);
                acked += Record(a.record.former, a.record.event, now->row);
            }
        }
        child.Kill(SIGKILL);
        // The child must be reaped before the log is read, so that it can write nothing more. An
        // exit of its own accord fails the check below.
        const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
        ASSERT_TRUE(status && WIFSIGNALED(*status));

        const std::string now = ReadFile(dir.path() / kLog);
        // This also keeps the offset passed to substr below within the string.
        ASSERT_TRUE(now.starts_with(before + acked)) << "an acknowledged record is missing";
        std::vector<Rec> extra;
        ASSERT_TRUE(
            ParseRecords(std::string_view(now).substr(before.size() + acked.size()), &extra))
            << "torn record";
        ASSERT_LE(extra.size(), inFlight ? 1u : 0u);
        // An extra record implies that inFlight is set, since the limit above is 0 without it.
        if (!extra.empty()) {
            EXPECT_EQ(extra[0].former, inFlight->former);
            EXPECT_EQ(extra[0].event, inFlight->event);
            EXPECT_TRUE(inFlight->next.empty() ? yox::flow::StateOf(extra[0].next) >= 0
                                               : extra[0].next == inFlight->next);
        }
        // Includes a record that was in flight, which the next run must then find intact.
        before = now;
    }
}

// The records an instance wrote, in its order, from its answers.
std::vector<Rec> RecordsOf(const std::vector<Answer>& answers) {
    std::vector<Rec> out;
    std::string state;
    for (const Answer& a : answers) {
        if (a.action == "launch")
            out.push_back({"", "Simulation launched", a.row});
        else if (a.action == "row")
            out.push_back({state, "State forced", a.row});
        else if (const char* event = EventTextOf(std::stoi(a.action)))
            out.push_back({state, event, a.row});
        // Updated even for an answer that yields no record, such as a viewing button's, so the
        // next record's former state is the row last shown.
        state = a.row;
    }
    return out;
}

// Whether `all` is the two sequences merged, each in its own order.
bool IsInterleaving(const std::vector<Rec>& all, const std::vector<Rec>& a,
                    const std::vector<Rec>& b) {
    if (all.size() != a.size() + b.size())
        return false;
    // Cell i * w + j tells whether the first i records of a and the first j of b can make up the
    // first i + j of all. A greedy match would fail on equal records: with a = x y, b = x z and
    // all = x z x y, taking the first x from a leaves z unmatched.
    const std::size_t w = b.size() + 1;
    std::vector<char> reach((a.size() + 1) * w, 0);
    reach[0] = 1;
    for (std::size_t i = 0; i <= a.size(); ++i)
        for (std::size_t j = 0; j <= b.size(); ++j) {
            // At the last cell no record is left to read. Cells only mark later ones, so a single
            // pass is enough.
            if (!reach[i * w + j] || i + j == all.size())
                continue;
            const Rec& next = all[i + j];
            if (i < a.size() && a[i] == next)
                reach[(i + 1) * w + j] = 1;
            if (j < b.size() && b[j] == next)
                reach[i * w + j + 1] = 1;
        }
    return reach[a.size() * w + b.size()] != 0;
}

TEST(FaultsProcess, TwoInstancesInOneDirectoryKeepWholeRecordsInTheirOwnOrder) {
    TempWorkDir dir;
    constexpr long kSteps = 3000;
    ChildProcess first(DriverIn(dir.path())), second(DriverIn(dir.path()));
    ASSERT_TRUE(first.Started() && second.Started());
    std::vector<Answer> answers[2];
    ChildProcess* children[2] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        const std::optional<Answer> launch = ParseAnswer(children[k]->ReadLine(kAnswerTimeoutMs));
        ASSERT_TRUE(launch && launch->action == "launch");
        answers[k].push_back(*launch);
    }
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(
            children[k]->Send("walk " + std::to_string(kSteps) + " " + std::to_string(k + 1)));
    // Each instance owes 3001 answers, the launch's included. Both are drained as output comes, so
    // that neither stalls on a full pipe.
    while (answers[0].size() <= kSteps || answers[1].size() <= kSteps) {
        ASSERT_TRUE(WaitForOutput({&first, &second}, kAnswerTimeoutMs)) << "a walk stalled";
        for (int k = 0; k < 2; ++k) {
            children[k]->ReadSome(0);
            while (auto line = children[k]->TakeLine()) {
                const std::optional<Answer> a = ParseAnswer(line);
                ASSERT_TRUE(a) << *line;
                answers[k].push_back(*a);
            }
        }
    }
    for (ChildProcess* c : children) {
        // The end of its input ends the driver; without it the wait would time out.
        c->CloseInput();
        const std::optional<int> status = c->Wait(kAnswerTimeoutMs);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    std::vector<Rec> all;
    ASSERT_TRUE(ParseRecords(ReadFile(dir.path() / kLog), &all)) << "torn record";
    const std::vector<Rec> a = RecordsOf(answers[0]), b = RecordsOf(answers[1]);
    // Viewing steps write no record, so fewer records than answers are expected; this makes sure
    // that enough were written for the merge to mean something.
    EXPECT_GT(a.size(), static_cast<std::size_t>(kSteps / 2));
    EXPECT_EQ(all.size(), a.size() + b.size()) << "records lost or doubled";
    EXPECT_TRUE(IsInterleaving(all, a, b)) << "records out of their instance's order";
}

} // namespace
