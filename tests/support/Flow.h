// The flow as its design gives it, copied here by hand, once, for the suites of both platforms,
// the tools' tests and the benchmarks' floor: the program's own tables are what this checks, so
// nothing here is taken from them.
#pragma once

#include "resource.h"

#include <array>
#include <string>
#include <string_view>

namespace yox::flow {

// The nine states in the design's order (indexes into the tables below).
enum State : int {
    Null,
    AddingLocal,
    AddingRemote,
    AddFailed,
    Nominal,
    ChangingLocal,
    ChangingRemote,
    Deleting,
    Deleted,
};
inline constexpr int kStateCount = 9;

// The eight events, in the order of their buttons 1000 to 1007.
enum Event : int {
    AddDsaLocal,
    AddDsaRemote,
    ChangeDscLocal,
    ChangeDscRemote,
    Succeeded,
    Failed,
    ErredDeleted,
    Ended,
};
inline constexpr int kEventCount = 8;

inline constexpr std::array<const char*, kStateCount> kStateNames = {
    "Null",           "Adding Local",    "Adding Remote", "Add Failed", "Nominal",
    "Changing Local", "Changing Remote", "Deleting",      "Deleted"};
// The rows of the state list from the top: sorted, as the list sorts them.
inline constexpr std::array<const char*, kStateCount> kListRows = {
    "Add Failed", "Adding Local", "Adding Remote", "Changing Local", "Changing Remote", "Deleted",
    "Deleting",   "Nominal",      "Null"};

// Each event as its record names it, and its button.
inline constexpr std::array<const char*, kEventCount> kEventTexts = {
    "Add DSA Local", "Add DSA Remote", "Change DSC Local", "Change DSC Remote",
    "Succeeded",     "Failed",         "Error/Delete",     "Ended"};
inline constexpr std::array<int, kEventCount> kEventButtons = {
    IDC_ADD_LOCAL, IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,  IDC_CHANGE_REMOTE,
    IDC_SUCCEEDED, IDC_FAILED,     IDC_ERRED_DELETED, IDC_ENDED};

// Where an event leads from a state, and whether the state offers it: its button is enabled,
// so a user can fire it. The handlers of the others still run when called, and the table says
// where they lead too.
struct Move {
    State to;
    bool offered;
};

// clang-format off
// Rows: the state; columns: the events, in the order above. {Deleting, 1}: the event leads
// to Deleting, and the state offers it.
inline constexpr Move kMoves[kStateCount][kEventCount] = {
    /* Null            */ {{AddingLocal, 1},  {AddingRemote, 1},  {ChangingLocal, 0},  {ChangingRemote, 0},  {Nominal, 0},  {Nominal, 0},    {Deleting, 0},  {Null, 0}},
    /* Adding Local    */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {ChangingRemote, 0},  {Nominal, 1},  {AddFailed, 1},  {Deleting, 1},  {Null, 0}},
    /* Adding Remote   */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {AddingRemote, 1},    {Nominal, 1},  {AddFailed, 1},  {Deleting, 1},  {Null, 0}},
    /* Add Failed      */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {ChangingRemote, 0},  {Nominal, 0},  {Nominal, 0},    {Deleting, 0},  {Null, 1}},
    /* Nominal         */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 1},  {ChangingRemote, 1},  {Nominal, 0},  {Nominal, 0},    {Deleting, 1},  {Null, 0}},
    /* Changing Local  */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 1},  {ChangingRemote, 1},  {Nominal, 1},  {Nominal, 1},    {Deleting, 1},  {Null, 0}},
    /* Changing Remote */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {ChangingRemote, 1},  {Nominal, 1},  {Nominal, 1},    {Deleting, 1},  {Null, 0}},
    /* Deleting        */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {ChangingRemote, 0},  {Deleted, 1},  {Nominal, 0},    {Deleted, 1},   {Null, 0}},
    /* Deleted         */ {{AddingLocal, 0},  {AddingRemote, 0},  {ChangingLocal, 0},  {ChangingRemote, 0},  {Deleted, 1},  {Nominal, 0},    {Deleting, 0},  {Null, 1}},
};
// clang-format on

// The state a name stands for; -1 for a name that is none of the nine.
constexpr int StateOf(std::string_view name) {
    for (int s = 0; s < kStateCount; ++s)
        if (name == kStateNames[static_cast<size_t>(s)])
            return s;
    return -1;
}

// The event buttons a state enables, 1000 to 1007, as '1' and '0': "11000000" for Null.
inline std::string EnableSet(int state) {
    std::string bits;
    for (const Move& move : kMoves[state])
        bits += move.offered ? '1' : '0';
    return bits;
}

// The record the log holds for one transition, as the bytes on disk.
inline std::string Record(std::string_view former, std::string_view event, std::string_view next) {
    std::string record = "Former State: ";
    record.append(former).append("\r\nEvent: ").append(event).append("\r\nNew State: ");
    record.append(next).append("\r\n\r\n");
    return record;
}

} // namespace yox::flow
