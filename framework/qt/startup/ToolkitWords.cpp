/*
 * Sorts the toolkit's messages by looking a kind up in one constant table and comparing the
 * message's start with that row's words.
 */
#include "ToolkitWords.h"

namespace yox::qt {

namespace {

struct Words {
    ToolkitSays what;
    const char* words;
    const char* from; // the toolkit's version and the library that says it
};

// As the libraries of that version hold them.
constexpr Words kWords[] = {
    {ToolkitSays::NoThread, "QThread::start: Thread creation error", "Qt 6.4, Qt6Core"},
    {ToolkitSays::UnknownPlatform, "Could not find the Qt platform plugin", "Qt 6.4, Qt6Gui"},
    {ToolkitSays::NoPlatformStarted, "This application failed to start", "Qt 6.4, Qt6Gui"},
    {ToolkitSays::StandardPaths, "QStandardPaths:", "Qt 6.4, Qt6Core"},
    {ToolkitSays::DisplayLost, "The X11 connection broke", "Qt 6.4, the xcb platform plugin"},
};

// Null for a kind without a row, which Says turns into false.
const Words* RowOf(ToolkitSays what) {
    for (const Words& w : kWords)
        if (w.what == what)
            return &w;
    return nullptr;
}

} // namespace

bool Says(const QString& message, ToolkitSays what) {
    const Words* row = RowOf(what);
    // Case counts, and the same words further on in a message do not match.
    return row && message.startsWith(QLatin1String(row->words));
}

QString SaidAfter(const QString& message, ToolkitSays what) {
    // Says is asked first because it is true only where a row exists, so RowOf cannot be null
    // here; "QThread::start: Thread creation error (x)" gives "(x)", brackets kept.
    return Says(message, what) ? message.mid(QLatin1String(RowOf(what)->words).size()).trimmed()
                               : QString();
}

} // namespace yox::qt
