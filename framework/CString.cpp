/*
 * Loads resource text by identifier; the result tells missing from empty.
 */
#include "CString.h"

#include "Resources.h"

BOOL CString::LoadString(UINT nID) {
    const char* text = AfxGetResourceSet().FindString(nID);
    *this = text ? text : "";
    return text != nullptr;
}
