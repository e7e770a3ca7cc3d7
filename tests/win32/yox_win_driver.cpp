// Runs the simulator hidden in a process of its own for the fault suite: COUNT rounds of
// Add DSA Local, Erred-Deleted twice and Ended (from Null through Deleting and Deleted back to
// Null), then an exit, or a wait until the process is ended.
#include "App.h"
#include "Drive.h"
#include "YOXDlg.h"
#include "resource.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || !yox::drive::StartHeadless())
        return 2;
    CFlowSimDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    if (!dlg.CreateModeless(false))
        return 1;
    const int rounds = std::atoi(argv[1]);
    for (int i = 0; i < rounds; ++i)
        for (int id : {IDC_ADD_LOCAL, IDC_ERRED_DELETED, IDC_ERRED_DELETED, IDC_ENDED})
            ::SendMessageW(::GetDlgItem(dlg.GetSafeHwnd(), id), BM_CLICK, 0, 0);
    if (std::strcmp(argv[2], "wait") == 0)
        for (;;)
            ::Sleep(1000);
    return 0;
}
