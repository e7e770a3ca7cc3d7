// Dialog data exchange: pushing the program's strings into the controls and pulling them back.
#pragma once

#include "CString.h"
#include "Window.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
