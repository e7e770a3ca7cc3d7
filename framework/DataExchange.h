// Dialog data exchange: pushing the program's strings into the controls and pulling them back.
#pragma once

#include "CString.h"
#include "Window.h"

#include <cstddef>
#include <vector>

class CListBox;

namespace yox {

// A control of a dialog as data exchange finds it: its window, and the list box it is or null.
struct BoundControl {
    int id;
    CWnd* item;
    CListBox* list;
};

// The controls a window's data exchange has found, each looked up once and kept: an exchange
// runs for every line of a replayed record, and one that changes nothing must cost nothing.
class BoundControls {
public:
    // The entry for nID, or null when it has none yet.
    const BoundControl* Find(int nID);
    // Adds one (item null when there is no such control).
    const BoundControl* Bind(const BoundControl& bound);

private:
    std::vector<BoundControl> m_bound;
    std::size_t m_next = 0;
};

} // namespace yox

// One exchange of a window with its controls, in one direction.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate, yox::BoundControls& bound)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_bound(bound) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Control nIDC of the exchanging window, looked up the first time only; null when there
    // is none.
    const yox::BoundControl* Control(int nIDC);

private:
    yox::BoundControls& m_bound;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
