// The application object: runs the main dialog and ends when it closes.
#pragma once

#include "App.h"

class CFlowSimApp : public CWinApp {
public:
    CFlowSimApp();
    ~CFlowSimApp() override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    BOOL InitInstance() override;
};
