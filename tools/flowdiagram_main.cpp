// yox_flowdiagram [FILE.dot]: writes the flow's state diagram, as the simulator lets a user walk
// it, to FILE.dot or to standard output.
#include "FlowDiagram.h"

#include "App.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fprintf(stderr, "usage: %s [FILE.dot]\n", argv[0]);
        return 2;
    }
    // The simulator's window is never shown: no display is needed.
    static CWinApp app("yox_flowdiagram");
    if (!AfxWinInitHeadless())
        return 1;

    int result = 0;
    try {
        const std::string dot = flowdiagram::WriteDot(flowdiagram::CollectFlow());
        if (argc == 2 && std::string(argv[1]) != "-") {
            std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
            file << dot;
            file.close();
            if (!file) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
                result = 1;
            }
        } else {
            std::cout << dot << std::flush;
            if (!std::cout)
                result = 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        result = 1;
    }
    AfxWinTerm();
    return result;
}
