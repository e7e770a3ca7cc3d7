// The program's diagnostics in the browser: the program is the page's, named as its executable
// is on the desktop, and its lines are the page's notices.
#include "Diagnostics.h"

#include "Page.h"

yox::ExecutablePath yox::MeasureExecutable() {
    return {"", "yox"};
}

void yox::SayLine(const std::string& line) {
    std::string text = line;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    yox::web::page::Notice(text);
}
