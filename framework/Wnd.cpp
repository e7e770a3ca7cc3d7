/*
 * Carries out the dialog layer's windows, menus, painting, list boxes, data exchange, icons and
 * resource lookups on Qt widgets. A message sent to a window goes through WindowProc to the
 * message maps and, if no entry takes it, to DefWindowProc; a command passes OnCommand first,
 * which may hand it on to the application. UpdateData runs the window's exchange, whose DDX
 * functions find their controls through a list kept in the window, and meanwhile OnCommand
 * swallows what the window's controls report. Wrappers do not own their widgets: a guard object
 * placed under the widget links the two, and Detach cuts that link.
 */
#include "Wnd.h"

#include "App.h"
#include "Widgets.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cstring>
#include <utility>

namespace {
// Merges several lambdas into one callable, so that std::visit picks the one for the handler type
// an entry holds. A handler type without a lambda fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The window whose UpdateData is running, null outside any exchange.
CWnd* g_lockoutNotifyWindow = nullptr;
// Counts GetDlgItem calls, failed ones included; controls that data exchange has already bound add
// nothing to it.
unsigned long g_controlLookups = 0;
} // namespace

unsigned long AfxControlLookupCount() {
    return g_controlLookups;
}

CWnd* AfxGetLockoutNotifyWindow() {
    return g_lockoutNotifyWindow;
}

// ---- message maps ---------------------------------------------------------------------------

const MessageMap* CCmdTarget::GetThisMessageMap() {
    // The root of every chain: its null base ends the walk in DispatchMessage.
    static const MessageMap map{nullptr, {}};
    return &map;
}

// Walks from the most derived map to the root and runs the first entry that matches, so a derived
// class's handler hides one of its bases. Returns whether a handler ran; the handler's own result
// goes to `result`, which may be null.
bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.message != message)
                continue;
            // A command must match in both halves of wParam: 0x00010065 is code 1 from id 101. The
            // entry's id is cut to 16 bits as well, so a negative one such as -1 compares as
            // 0xFFFF.
            if (message == WM_COMMAND &&
                (entry.code != HIWORD(wParam) ||
                 (static_cast<UINT>(entry.id) & 0xFFFFu) != LOWORD(wParam)))
                continue;
            // Stays 0 for the handlers that return nothing.
            LRESULT r = 0;
            std::visit(Overloaded{
                           [this](AfxHandlerVoid pfn) { (this->*pfn)(); },
                           [this, wParam, lParam](AfxHandlerSysCommand pfn) {
                               (this->*pfn)(static_cast<UINT>(wParam), lParam);
                           },
                           [this, &r](AfxHandlerQueryIcon pfn) {
                               r = reinterpret_cast<LRESULT>((this->*pfn)());
                           },
                       },
                       entry.handler);
            if (result)
                *result = r;
            return true;
        }
    }
    return false;
}

// ---- windows --------------------------------------------------------------------------------

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

// The widget may outlive its wrapper; detaching removes the guard, which would otherwise keep a
// pointer to a destroyed object.
CWnd::~CWnd() {
    Detach();
}

// Detaches first, so a wrapper never has more than one guard. The guard is the widget's child and
// Qt deletes it with the widget. With a null widget only the id is set.
void CWnd::Attach(QWidget* widget, int nID) {
    Detach();
    m_widget = widget;
    m_nID = nID;
    if (widget)
        m_guard = new WidgetGuard(widget, this);
}

void CWnd::Detach() {
    if (m_guard) {
        // Release comes before delete: it clears the guard's pointer to this wrapper, so that its
        // destructor does not take this removal for the end of the widget.
        static_cast<WidgetGuard*>(m_guard)->Release();
        delete m_guard;
    }
    m_guard = nullptr;
    m_widget = nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    ++g_controlLookups;
    // A linear search in which the first child with the id wins; the window keeps ownership of
    // what is returned.
    for (const auto& child : m_children)
        if (child->m_nID == nID)
            return child.get();
    return nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_widget)
        return FALSE;
    // Read before the change, because the result tells whether the window was disabled until now.
    // Qt also counts a control as disabled while its parent is.
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_widget && m_widget->isEnabled();
}

void CWnd::SetWindowText(std::string_view text) {
    if (!m_widget)
        return;
    // A static pane keeps the program's bytes itself; other widgets hold the text only as a
    // converted window title.
    if (auto* s = dynamic_cast<StaticWidget*>(m_widget))
        s->SetText(text);
    else
        m_widget->setWindowTitle(AfxToDisplay(text));
}

void CWnd::GetWindowText(CString& text) const {
    if (!m_widget)
        text.Empty();
    else if (auto* s = dynamic_cast<StaticWidget*>(m_widget))
        text = CString(s->Text());
    else if (auto* b = dynamic_cast<ButtonWidget*>(m_widget))
        text = CString(AfxFromDisplay(b->Caption()));
    else
        text = CString(AfxFromDisplay(m_widget->windowTitle()));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    // Sent as a message so that the window's map sees it first; DefWindowProc does the storing and
    // returns the previous icon.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? 1 : 0, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return m_icons[bBigIcon ? 1 : 0];
}

BOOL CWnd::IsIconic() const {
    return m_widget && m_widget->isMinimized();
}

void CWnd::GetClientRect(CRect* rect) const {
    *rect = CRect{};
    if (m_widget) {
        rect->right = m_widget->width();
        rect->bottom = m_widget->height();
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A direct virtual call: the handler has finished when this returns.
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // A command that was taken answers 0, whatever its handler returned.
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    if (DispatchMessage(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A notification that a control sends while this window exchanges data is the window's
    // own doing, never the user's.
    if (lParam != 0 && g_lockoutNotifyWindow == this)
        return TRUE;
    // The window's own map comes before the application's, so a dialog can take over an
    // application command.
    if (DispatchMessage(WM_COMMAND, wParam, lParam, nullptr))
        return TRUE;
    const UINT id = LOWORD(wParam);
    // Only ids in this range, both ends included, reach the application: 0x8001 is passed on,
    // 0xF000 is not. wParam goes along whole, so the notification code must match there too.
    if (id >= 0x8000 && id <= 0xEFFF)
        if (CWinApp* app = AfxGetApp())
            return app->DispatchMessage(WM_COMMAND, wParam, lParam, nullptr) ? TRUE : FALSE;
    return FALSE;
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    // Calls the default directly; sending the message again would find the same handler in the map
    // and recurse.
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // The previous window is kept and put back, so exchanges can nest: if A's exchange updates B,
    // the lockout goes from null to A, to B, back to A and then to null.
    CWnd* const previous = std::exchange(g_lockoutNotifyWindow, this);
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    g_lockoutNotifyWindow = previous;
    return TRUE;
}

// Declared ahead because its body needs CIconData, which is defined with the icons below.
static void ApplyWindowIcon(QWidget* widget, HICON small, HICON big);

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETICON: {
        const int which = wParam ? 1 : 0;
        // The icon is stored even without a widget, so GetIcon can return it. Both sizes are
        // applied again each time because a Qt window has a single QIcon holding all of them.
        HICON previous = std::exchange(m_icons[which], reinterpret_cast<HICON>(lParam));
        if (m_widget)
            ApplyWindowIcon(m_widget, m_icons[0], m_icons[1]);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND: {
        // The sender passes the device context to paint on in wParam.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        if (dc && dc->painter() && m_widget) {
            CRect rect;
            GetClientRect(&rect);
            const QColor c = m_widget->palette().color(QPalette::Window);
            // Packed as 0xRRGGBB, the order FillSolidRect expects and the reverse of a Win32
            // COLORREF: red F0, green E0, blue D0 gives 0xF0E0D0.
            dc->FillSolidRect(rect, (static_cast<DWORD>(c.red()) << 16) |
                                        (static_cast<DWORD>(c.green()) << 8) |
                                        static_cast<DWORD>(c.blue()));
        }
        return 1;
    }
    case WM_SYSCOMMAND:
        if (!m_widget)
            return 0;
        // The low four bits are not part of the command: 0xF012 is treated as 0xF010.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Goes through the map so that the window's WM_CLOSE handler decides; this function
            // has no case of its own for that message.
            SendMessage(WM_CLOSE);
            break;
        case SC_MINIMIZE:
            m_widget->showMinimized();
            break;
        case SC_MAXIMIZE:
            AfxMaximizeWindow(m_widget);
            break;
        case SC_RESTORE:
            m_widget->showNormal();
            break;
        case SC_MOVE:
            // There is no QWindow until the widget has a native window. The window system then
            // carries out the move by itself.
            if (QWindow* window = m_widget->windowHandle())
                window->startSystemMove();
            break;
        case SC_KEYMENU:
            // popup returns at once; the choice arrives later through the menu's triggered signal.
            if (CMenu* menu = GetSystemMenu(FALSE); menu && menu->menu())
                menu->menu()->popup(m_widget->mapToGlobal(QPoint(0, 0)));
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

// ---- system menu ----------------------------------------------------------------------------

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    // A request to revert answers null and leaves a menu already built as it is.
    if (!m_widget || bRevert)
        return nullptr;
    // Built on the first request and kept, so entries the program appends stay in it.
    if (!m_sysMenu) {
        auto* menu = new QMenu(m_widget);
        menu->setObjectName(QStringLiteral("systemMenu"));
        m_sysMenu = std::make_unique<CMenu>(menu);
        m_sysMenu->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
        m_sysMenu->AppendMenu(MF_STRING, SC_MOVE, "&Move");
        m_sysMenu->AppendMenu(MF_STRING, SC_SIZE, "&Size");
        m_sysMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_sysMenu->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        m_sysMenu->AppendMenu(MF_SEPARATOR);
        m_sysMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        QWidget* widget = m_widget;
        // The states are worked out afresh at every opening, since the window may have changed in
        // between. The menu is the widget's child, so the captured widget pointer lasts as long as
        // the connection.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, widget] {
            const bool minimized = widget->isMinimized();
            const bool maximized = widget->isMaximized();
            const Qt::WindowFlags flags = widget->windowFlags();
            for (QAction* action : menu->actions()) {
                // Separators carry no id and read as 0; like entries the program added, they fall
                // to the default and keep their state.
                switch (action->data().toUInt()) {
                case SC_RESTORE:
                    action->setEnabled(minimized || maximized);
                    break;
                case SC_MOVE:
                    action->setEnabled(!maximized);
                    break;
                case SC_SIZE: // the dialog has no sizing border
                    action->setEnabled(false);
                    break;
                case SC_MINIMIZE:
                    action->setEnabled(!minimized && (flags & Qt::WindowMinimizeButtonHint));
                    break;
                case SC_MAXIMIZE:
                    action->setEnabled(!maximized && (flags & Qt::WindowMaximizeButtonHint));
                    break;
                default:
                    break;
                }
            }
        });
        // Dispatch after the menu has closed, as a system command of this window.
        QObject::connect(menu, &QMenu::triggered, menu, [this, menu](QAction* action) {
            const UINT id = action->data().toUInt();
            // Only the id is captured, not the action. With the menu as context, Qt drops the
            // queued call if the menu is destroyed first.
            QMetaObject::invokeMethod(
                menu, [this, id] { SendMessage(WM_SYSCOMMAND, id, 0); }, Qt::QueuedConnection);
        });
    }
    return m_sysMenu.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_menu)
        return FALSE;
    // MF_SEPARATOR is the only flag looked at; id and text are ignored for it.
    if (nFlags & MF_SEPARATOR) {
        m_menu->addSeparator();
        return TRUE;
    }
    QString text = AfxToDisplay(lpszNewItem ? lpszNewItem : "");
    QString shortcut;
    // Splits at the first tab: "&Close\tAlt+F4" becomes the text "&Close" and the shortcut
    // "Alt+F4".
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    QAction* action = m_menu->addAction(text);
    // The id travels with the action; the system menu's handlers read it back from there.
    action->setData(nIDNewItem);
    if (!shortcut.isEmpty()) {
        // Shown only: the window's own key handling does the work.
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return TRUE;
}

// ---- painting -------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr) {
    // Qt allows painting on a widget only during its paint event, so this object must be created
    // there. Without a widget the painter stays null and the drawing calls do nothing.
    if (pWnd && pWnd->GetWidget()) {
        m_owned = std::make_unique<QPainter>(pWnd->GetWidget());
        m_painter = m_owned.get();
    }
}

// Defined where QPainter is a complete type, which deleting m_owned requires.
CPaintDC::~CPaintDC() = default;

void CDC::FillSolidRect(const CRect& rect, DWORD rgb) {
    if (m_painter)
        m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                            QColor::fromRgb(static_cast<QRgb>(rgb)));
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        // Adding 0.5 rounds to the nearest pixel: a scale of 1.25 gives 40, and 1.3 gives 41.6,
        // hence 42.
        return static_cast<int>(32 * AfxDialogUnits().scale + 0.5);
    default:
        return 0;
    }
}

// ---- list box -------------------------------------------------------------------------------

static ListBoxWidget* AsList(QWidget* widget) {
    // Null for a missing widget as well as for one that is no list; the callers turn that into
    // LB_ERR or an empty text.
    return dynamic_cast<ListBoxWidget*>(widget);
}

int CListBox::AddString(const char* text) {
    ListBoxWidget* list = AsList(m_widget);
    return list ? list->InsertSorted(AfxToDisplay(text ? text : "")) : LB_ERR;
}

static void GetTextIn(ListBoxWidget* list, int index, CString& text) {
    // Qt returns null for an index out of range, LB_ERR included, and the text then becomes empty.
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    text = item ? CString(AfxFromDisplay(item->text())) : CString();
}

int CListBox::SelectString(int nStartAfter, const char* text) {
    ListBoxWidget* list = AsList(m_widget);
    return list ? list->SelectString(nStartAfter, text ? text : "") : LB_ERR;
}

void CListBox::GetText(int index, CString& text) const {
    GetTextIn(AsList(m_widget), index, text);
}

// ---- data exchange --------------------------------------------------------------------------

// Finds a control for data exchange the first time, and keeps it.
[[gnu::noinline]] const BoundControl* BindControl(CWnd* dlg, int nIDC) {
    CWnd* item = dlg->GetDlgItem(nIDC);
    QWidget* widget = item ? item->GetWidget() : nullptr;
    // A control that was not found is recorded too, with a null item, so later exchanges do not
    // search for it again. The casts are done here once and leave null for other kinds of control.
    dlg->m_bound.push_back(
        {nIDC, item, dynamic_cast<ListBoxWidget*>(widget), dynamic_cast<StaticWidget*>(widget)});
    // The new entry is the last one, so the next search starts at the front, where the next
    // exchange begins.
    dlg->m_boundNext = 0;
    return item ? &dlg->m_bound.back() : nullptr;
}

const BoundControl* AfxBoundControl(CDataExchange* pDX, int nIDC) {
    CWnd* dlg = pDX->m_pDlgWnd;
    // An exchange asks for its controls in the same order every time: the one after the last
    // one found is tried first.
    const std::size_t n = dlg->m_bound.size();
    std::size_t i = dlg->m_boundNext;
    // Visits each entry at most once, wrapping at the end. With ids 10, 20, 30 and a start at 1,
    // asking for 20 hits at once and moves the start to 2; asking for 10 then tries 30 before it
    // wraps to 10.
    for (std::size_t k = 0; k < n; ++k, i = i + 1 < n ? i + 1 : 0) {
        const BoundControl& b = dlg->m_bound[i];
        if (b.id == nIDC) {
            dlg->m_boundNext = i + 1 < n ? i + 1 : 0;
            // A null item means the control is known to be missing.
            return b.item ? &b : nullptr;
        }
    }
    return BindControl(dlg, nIDC);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Attaches only once; later exchanges, in either direction, leave the control alone. If the id
    // was not found, the next exchange tries again.
    if (rControl.GetWidget())
        return;
    if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.Attach(item->GetWidget(), nIDC);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = AfxBoundControl(pDX, nIDC);
    ListBoxWidget* list = bound ? bound->list : nullptr;
    // With no such list the value is left untouched, unlike a list without a selection, which
    // empties it.
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = list->SelectedRow();
        if (sel != LB_ERR)
            GetTextIn(list, sel, value);
        else
            value.Empty();
    } else {
        list->SelectByPrefix(value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = AfxBoundControl(pDX, nIDC);
    if (!bound)
        return;
    // Saving reads any kind of control through its wrapper. When pushing, a static pane gets the
    // string object itself, so that it can recognise one unchanged since the last push.
    if (pDX->m_bSaveAndValidate)
        bound->item->GetWindowText(value);
    else if (bound->pane)
        bound->pane->SetTextFrom(value);
    else
        bound->item->SetWindowText(value);
}

// ---- icons ----------------------------------------------------------------------------------

struct CIconData {
    QIcon icon;
    // The widest image, which DrawIcon scales to the system icon size.
    QPixmap big;
};

static void ApplyWindowIcon(QWidget* widget, HICON small, HICON big) {
    QIcon icon;
    // Collects every size of both icons into one. Null handles are skipped; with both null the
    // widget's own icon is cleared.
    for (HICON h : {big, small})
        if (h)
            for (const QSize& size : h->icon.availableSizes())
                icon.addPixmap(h->icon.pixmap(size));
    widget->setWindowIcon(icon);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (!m_painter || !hIcon)
        return FALSE;
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    m_painter->drawPixmap(QRect(x, y, cx, cy), hIcon->big);
    return TRUE;
}

QImage AfxIconImage(const IconImage& image) {
    QImage pixels(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        const char* row = image.rows[y];
        for (int x = 0; x < image.width; ++x) {
            const char c = row[x];
            // A hex digit in lower case is a palette index and any other character is transparent:
            // 'c' gives 12, opaque blue. Each row must have at least `width` characters.
            const int index = (c >= '0' && c <= '9')   ? c - '0'
                              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                       : -1;
            pixels.setPixel(x, y, index < 0 ? 0u : 0xFF000000u | g_palette16[index]);
        }
    }
    return pixels;
}

HICON AfxLoadIconResource(UINT id) {
    // Each icon is allocated on its own, so handles already given out stay valid when the vector
    // grows.
    static std::vector<std::pair<UINT, std::unique_ptr<CIconData>>> cache; // never freed
    for (auto& [cachedId, data] : cache)
        if (cachedId == id)
            return data.get();
    const IconGroup* group = AfxGetResourceSet().FindIcon(id);
    // An unknown id is not cached and is looked up again next time.
    if (!group)
        return nullptr;
    auto data = std::make_unique<CIconData>();
    for (const IconImage& image : group->images) {
        const QPixmap pixmap = QPixmap::fromImage(AfxIconImage(image));
        data->icon.addPixmap(pixmap);
        // Strictly wider, so the first of several equally wide images is kept: widths 16, 32, 32
        // choose the second.
        if (image.width > data->big.width())
            data->big = pixmap;
    }
    cache.emplace_back(id, std::move(data));
    return cache.back().second.get();
}

QPixmap AfxIconPixmap(HICON hIcon) {
    return hIcon ? hIcon->big : QPixmap();
}

// ---- resources ------------------------------------------------------------------------------

const DWORD g_palette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The result points into the resource set and is not the caller's to free; the first entry with
// the id wins, as in the two lookups below.
const DialogTemplate* ResourceSet::FindDialog(UINT id) const {
    for (const DialogTemplate& t : dialogs)
        if (t.id == id)
            return &t;
    return nullptr;
}

const char* ResourceSet::FindString(UINT id) const {
    for (const StringResource& s : strings)
        if (s.id == id)
            return s.text;
    return nullptr;
}

const IconGroup* ResourceSet::FindIcon(UINT id) const {
    for (const IconGroup& g : icons)
        if (g.id == id)
            return &g;
    return nullptr;
}

BOOL CString::LoadString(UINT nID) {
    // A missing id empties the string and returns FALSE, while a resource that is an empty string
    // returns TRUE.
    const char* text = AfxGetResourceSet().FindString(nID);
    *this = text ? text : "";
    return text != nullptr;
}
