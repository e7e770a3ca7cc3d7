// The main dialog, which holds the whole flow simulation, and the About box.
#pragma once

#include "TextFile.h"
#include "Wnd.h"

class CFlowAboutDlg : public CDialog {
public:
    CFlowAboutDlg();
    ~CFlowAboutDlg() override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CFlowSimDlg : public CDialog {
public:
    explicit CFlowSimDlg(CWnd* pParent = nullptr);
    ~CFlowSimDlg() override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Window handlers.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Simulator object.
    void OnSelchangeStateList();
    void OnRestartClearLog();

    // Event handlers.
    void OnAddDsaLocal();
    void OnAddDsaRemote();
    void OnChangeDscLocal();
    void OnChangeDscRemote();
    void OnSucceeded();
    void OnFailed();
    void OnErredDeleted();
    void OnEnded();

    // Log replay.
    void OnShowLog();
    void OnNextStateTrans();
    void OnQuitLogView();
    void EndLogView();

    // Entry operations: the only way a state becomes current.
    void EnterNull();
    void EnterAddingLocal();
    void EnterAddingRemote();
    void EnterAddFailed();
    void EnterNominal();
    void EnterChangingLocal();
    void EnterChangingRemote();
    void EnterDeleting();
    void EnterDeleted();

    // Transition log.
    void WriteTransition();
    void ReadNextRecord();

    // The simulation's data, readable by the tools built on it.
    const CString& State() const { return m_strState; }
    const CString& Event() const { return m_strEvent; }
    const CString& LogText() const { return m_strLog; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnterState(const char* state);
    void LeaveLogView(const char* event);

    CListBox m_listStates;
    CString m_strState;
    CString m_strLog;
    HICON m_hIcon;
    CString m_strNewState;
    CString m_strEvent;
    CString m_strLine;
    CTextOutStream m_logWriter;
    CTextInStream m_logReader;
};
