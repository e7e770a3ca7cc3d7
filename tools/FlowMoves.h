// The moves a user can make and the states of the flow, copied by hand from the design's
// tables, for the tests of the tools that read them from the program.
#pragma once

#include "FlowDiagram.h"

#include <string>
#include <vector>

// clang-format off
inline const std::vector<flowdiagram::Transition> kUserReachable = {
    {"Null",            "Add DSA Local",     "Adding Local"},
    {"Null",            "Add DSA Remote",    "Adding Remote"},
    {"Adding Local",    "Succeeded",         "Nominal"},
    {"Adding Local",    "Failed",            "Add Failed"},
    {"Adding Local",    "Error/Delete",      "Deleting"},
    {"Adding Remote",   "Change DSC Remote", "Adding Remote"},
    {"Adding Remote",   "Succeeded",         "Nominal"},
    {"Adding Remote",   "Failed",            "Add Failed"},
    {"Adding Remote",   "Error/Delete",      "Deleting"},
    {"Add Failed",      "Ended",             "Null"},
    {"Nominal",         "Change DSC Local",  "Changing Local"},
    {"Nominal",         "Change DSC Remote", "Changing Remote"},
    {"Nominal",         "Error/Delete",      "Deleting"},
    {"Changing Local",  "Change DSC Local",  "Changing Local"},
    {"Changing Local",  "Change DSC Remote", "Changing Remote"},
    {"Changing Local",  "Succeeded",         "Nominal"},
    {"Changing Local",  "Failed",            "Nominal"},
    {"Changing Local",  "Error/Delete",      "Deleting"},
    {"Changing Remote", "Change DSC Remote", "Changing Remote"},
    {"Changing Remote", "Succeeded",         "Nominal"},
    {"Changing Remote", "Failed",            "Nominal"},
    {"Changing Remote", "Error/Delete",      "Deleting"},
    {"Deleting",        "Succeeded",         "Deleted"},
    {"Deleting",        "Error/Delete",      "Deleted"},
    {"Deleted",         "Succeeded",         "Deleted"},
    {"Deleted",         "Ended",             "Null"},
};
// clang-format on

inline const std::vector<std::string> kStates = {
    "Add Failed", "Adding Local", "Adding Remote", "Changing Local", "Changing Remote", "Deleted",
    "Deleting",   "Nominal",      "Null"};

// How an edge reads: the event as the log names it, and the caption of its button in brackets
// where the window calls it something else.
inline std::string EdgeLabel(const std::string& event) {
    return event == "Error/Delete" ? event + " [Erred-Deleted]" : event;
}
