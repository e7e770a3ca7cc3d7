#include "App.h"

#include "CodePage.h"
#include "Diagnostics.h"
#include "Icons.h"
#include "SystemMenu.h"
#include "Window.h"
#include "startup/Process.h"
#include "startup/RuntimeDir.h"
#include "startup/ToolkitStart.h"
#include "startup/ToolkitWords.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
std::unique_ptr<QApplication> g_qtApp;
QApplication* g_keptToTheEnd = nullptr; // see AfxWinTerm

// The toolkit's own line about a lost display: ours, below, says it instead.
QtMessageHandler g_toolkitHandler = nullptr;
void RunMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (yox::ApplicationRuns() && yox::qt::Says(message, yox::qt::ToolkitSays::DisplayLost))
        return;
    if (g_toolkitHandler) {
        g_toolkitHandler(type, context, message);
        return;
    }
    yox::SayLine(qFormatLogMessage(type, context, message).toStdString() + "\n");
}

// The toolkit ends the process with exit() when it loses its display (the X server gone, the
// window killed, an ssh session dropped). The exit handlers would then destroy the toolkit
// while the dialog still lives on InitInstance's stack: end here instead. Every record is on
// disk already.
void EndOnLostDisplay() {
    if (!yox::ApplicationRuns())
        return;
    yox::Say("the connection to the display was lost");
    std::_Exit(1);
}

// Whether `window` is `box` or one of its own (its menu), which the box does not block.
bool OfBox(const QWindow* window, const QWindow* box) {
    for (; window; window = window->transientParent())
        if (window == box)
            return true;
    return false;
}

// Under Wayland the toolkit asks the compositor to activate the focus window whenever the focus
// moves, also a window that a modal box blocks: the owner, when a menu that opened the box hands
// the keyboard back. The compositor may honour that after the box's own request and leave the
// owner active with the box open. Connected after the toolkit's own handler, this asks for the
// box after it, so the box's request is the last: the owner hands its activation to its box.
void ActivateBoxOverOwner() {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, qApp, [] {
        QWindow* box = QGuiApplication::modalWindow();
        const QWindow* focus = QGuiApplication::focusWindow();
        // The request reads the focus window's native window: none while a closed menu is it.
        if (box && box->isVisible() && focus && focus->handle() && !OfBox(focus, box))
            box->requestActivate();
    });
}
} // namespace

void AfxInitProcess() {
    if (!yox::qt::PrepareProcess())
        std::_Exit(EXIT_FAILURE);
}

int CWinApp::Run() {
    const int code = g_qtApp ? g_qtApp->exec() : 0;
    return code ? code : ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return yox::qt::LoadIconResource(nIDResource);
}

int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    // Owned by the window the user works in, or else by the program's main window.
    QWidget* owner = QApplication::activeWindow();
    if (!owner && app && app->m_pMainWnd)
        owner = app->m_pMainWnd->GetSafeHwnd();
    QMessageBox box(QMessageBox::NoIcon,
                    yox::qt::FromCodePage(app && app->m_pszAppName ? app->m_pszAppName : ""),
                    yox::qt::FromCodePage(lpszText ? lpszText : ""), QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("afxMessageBox"));
    // A plain OK button: the style's standard one may carry a stock icon.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // The dialog's font. A window does not inherit its owner's, and the toolkit may keep a font
    // of its own for push buttons, so the button is told too.
    if (owner) {
        box.setFont(owner->font());
        ok->setFont(owner->font());
    }
    yox::qt::GiveBoxItsKeys(&box);
    box.exec();
    return IDOK;
}

BOOL AfxWinInit() {
    if (CWinApp* app = AfxGetApp())
        app->SetNamesFromExecutable();
    if (QApplication::instance())
        return TRUE;
    // The program takes nothing from its command line, the toolkit's options included.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    g_qtApp = yox::qt::StartToolkit(argc, argv);
    if (!g_qtApp)
        return FALSE;
    g_toolkitHandler = qInstallMessageHandler(RunMessageHandler);
    ActivateBoxOverOwner();
    QGuiApplication::setDesktopFileName(QStringLiteral(YOX_DESKTOP_FILE)); // the Wayland app id
    QApplication::setQuitOnLastWindowClosed(false);
    std::atexit(EndOnLostDisplay); // runs before the exit handlers registered earlier
    return TRUE;
}

void AfxWinTerm() {
    // The toolkit's Wayland connection may not end: its event thread can wait for ever for a
    // read that the main thread had begun, and the connection's destructor waits for that
    // thread. There the toolkit is left to the process's end, still reachable.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        g_keptToTheEnd = g_qtApp.release();
    g_qtApp.reset();
    yox::qt::RemoveMadeRuntimeDir();
}
