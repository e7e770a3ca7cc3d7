#include "App.h"
#include "Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {
struct ControlInfo {
    const ControlTemplate* tmpl;
    QWidget* widget;
};
} // namespace

static DialogUnits FitUnits(const DialogTemplate& t, QSize frame);

// The top-level window of a dialog: builds the controls from the template, turns Qt's
// events into the dialog's messages and runs the dialog manager's keyboard interface.
class DialogWidget : public QWidget, public ControlOwner {
public:
    DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent);
    void Notify(int id, UINT code, QWidget* control) override;
    const std::vector<ControlInfo>& Controls() const { return m_controls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

public:
    // Where the window is centred: over its owner, or on the work area.
    void SetCentring(QWidget* owner) {
        m_centreOver = owner;
        m_centrePending = true;
    }
    void Centre();

    // Maximizing grows a window that has no sizing border; its controls stay where they are.
    void Maximize();

private:
    void Layout(const DialogUnits& du);
    bool FitFrame();
    const DialogTemplate& m_template;
    QPointer<QWidget> m_centreOver;
    bool m_centrePending = false;
    bool m_fixedSize = false;
    bool m_checkMaximize = true; // whether the window manager's offer is still to be looked at
    bool m_sizeCheckPending = false;
    QSize m_clientSize;
    bool HandleKey(QKeyEvent* event);
    bool MoveFocus(bool forward, bool withinGroup);
    int FocusedIndex() const;
    bool IsTabStop(size_t i) const;
    bool Mnemonic(QChar letter);
    void NameForAccessibility(const ControlInfo& c);
    const ControlTemplate* LabelAbove(const ControlTemplate& t) const;

    CDialog* m_owner;
    std::vector<ControlInfo> m_controls;
};

// A disabled control takes no keys: the dialog gets them, mnemonics and arrows included.
static bool TakesCharacters(const QWidget* w) {
    return dynamic_cast<const QListWidget*>(w) && w->isEnabled();
}

static QChar MnemonicOf(const char* text) {
    if (!text)
        return {};
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1] ? QChar::fromLatin1(p[1]).toUpper() : QChar();
    }
    return {};
}

static QString WithoutPrefixes(const char* text) {
    QString out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '&' && *++p == '\0')
            break;
        out += QChar::fromLatin1(*p);
    }
    return out;
}

DialogWidget::DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_template(t), m_owner(owner) {
    AfxInstallAccessibility();
    setObjectName(QStringLiteral("dialog%1").arg(t.id));
    Qt::WindowFlags flags = windowFlags();
    if (t.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(AfxToDisplay(t.caption ? t.caption : ""));
    setFocusPolicy(Qt::NoFocus);
    m_fixedSize = !(t.style & WS_THICKFRAME);
    for (const ControlTemplate& c : t.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::PushButton:
            w = new ButtonWidget(c, this, this);
            break;
        case ControlKind::StaticText:
            w = new StaticWidget(c, this);
            break;
        case ControlKind::StaticIcon: {
            auto* s = new StaticWidget(
                ControlTemplate{c.kind, c.id, "", c.x, c.y, c.cx, c.cy, c.style}, this);
            s->SetIconPixmap(AfxIconPixmap(
                AfxLoadIconResource(static_cast<UINT>(std::atoi(c.text ? c.text : "0")))));
            w = s;
            break;
        }
        case ControlKind::GroupBox:
            w = new GroupBoxWidget(c, this);
            break;
        case ControlKind::ListBox:
            w = new ListBoxWidget(c, this, this);
            break;
        }
        w->setObjectName(QStringLiteral("control%1_%2").arg(m_controls.size()).arg(c.id));
        w->setEnabled(!(c.style & WS_DISABLED));
        w->installEventFilter(this);
        m_controls.push_back({&c, w});
    }
    // Frames sit below everything so they never cover what they enclose.
    for (const ControlInfo& c : m_controls) {
        if (c.tmpl->kind == ControlKind::GroupBox)
            c.widget->lower();
        NameForAccessibility(c);
    }
    // Qt's focus chain follows creation order, which is the tab order.
    Layout(FitUnits(t, QSize()));
}

// The dialog's units on its screen: the normal ones, or smaller ones where the work area cannot
// hold the whole window (frame included) at its normal size, so that no control is out of
// reach. Only the scale changes; the layout in dialog units stays.
static DialogUnits FitUnits(const DialogTemplate& t, QSize frame) {
    DialogUnits du = AfxDialogUnits();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return du;
    const QSize room = screen->availableGeometry().size() - frame;
    const double normal = du.scale;
    const double fit = std::min(room.width() / static_cast<double>(du.ToPixelsX(t.cx)),
                                room.height() / static_cast<double>(du.ToPixelsY(t.cy)));
    if (fit >= 1.0 || fit <= 0.0)
        return du;
    du.scale = normal * fit;
    while (du.scale > normal / 8 &&
           (du.ToPixelsX(t.cx) > room.width() || du.ToPixelsY(t.cy) > room.height()))
        du.scale *= 0.99; // rounding may need a pixel more
    return du;
}

// Puts the window and its controls where the template says, in these units; the font scales
// with them, so that every caption keeps its place.
void DialogWidget::Layout(const DialogUnits& du) {
    QFont font = AfxDialogFont(m_template);
    const double normal = AfxDialogUnits().scale;
    if (du.scale < normal)
        font.setPointSizeF(font.pointSizeF() * du.scale / normal);
    setFont(font);
    const QSize client(du.ToPixelsX(m_template.cx), du.ToPixelsY(m_template.cy));
    m_clientSize = client;
    if (m_fixedSize) {
        // No sizing border: the normal size is fixed. A maximize box still lets the window
        // manager grow the window, which it refuses when the largest size is the smallest.
        setMinimumSize(client);
        setMaximumSize((m_template.style & WS_MAXIMIZEBOX) ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                                                           : client);
    }
    resize(client);
    for (const ControlInfo& info : m_controls) {
        const ControlTemplate& c = *info.tmpl;
        QSize size(du.ToPixelsX(c.cx), du.ToPixelsY(c.cy));
        if (c.kind == ControlKind::StaticIcon) // an icon control takes its icon's size
            size = QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        info.widget->setGeometry(QRect(QPoint(du.ToPixelsX(c.x), du.ToPixelsY(c.y)), size));
    }
}

// Once the window manager's frame has come: if the whole window does not fit the work area,
// lays it out again in units that let it. True when it did.
bool DialogWidget::FitFrame() {
    const QSize frame = frameGeometry().size() - size();
    const DialogUnits du = FitUnits(m_template, frame);
    if (du.ToPixelsX(m_template.cx) == m_clientSize.width() &&
        du.ToPixelsY(m_template.cy) == m_clientSize.height())
        return false;
    Layout(du);
    return true;
}

// The static text just above a control and overlapping it sideways: the label a sighted user
// reads for it. The nearest such label, or none.
const ControlTemplate* DialogWidget::LabelAbove(const ControlTemplate& t) const {
    const ControlTemplate* label = nullptr;
    for (const ControlInfo& o : m_controls) {
        const ControlTemplate& s = *o.tmpl;
        const int gap = t.y - (s.y + s.cy);
        if (&s != &t && s.kind == ControlKind::StaticText && gap >= 0 && gap < 16 &&
            s.x < t.x + t.cx && s.x + s.cx > t.x && (!label || s.y > label->y))
            label = &s;
    }
    return label;
}

void DialogWidget::NameForAccessibility(const ControlInfo& c) {
    const ControlTemplate& t = *c.tmpl;
    QString name = WithoutPrefixes(t.text);
    if (t.kind == ControlKind::PushButton) {
        // Buttons that share a caption ("Local", "Remote") are told apart by the innermost
        // group box that encloses them.
        const ControlInfo* enclosing = nullptr;
        for (const ControlInfo& g : m_controls) {
            const ControlTemplate& b = *g.tmpl;
            if (b.kind != ControlKind::GroupBox)
                continue;
            const bool inside =
                t.x >= b.x && t.y >= b.y && t.x + t.cx <= b.x + b.cx && t.y + t.cy <= b.y + b.cy;
            if (inside && (!enclosing || b.cx * b.cy < enclosing->tmpl->cx * enclosing->tmpl->cy))
                enclosing = &g;
        }
        int sameCaption = 0;
        for (const ControlInfo& o : m_controls)
            if (o.tmpl->kind == ControlKind::PushButton && WithoutPrefixes(o.tmpl->text) == name)
                ++sameCaption;
        if (enclosing && sameCaption > 1)
            name = WithoutPrefixes(enclosing->tmpl->text) + QLatin1Char(' ') + name;
    } else if (t.kind == ControlKind::ListBox) {
        // A list is named by the label that precedes it on screen.
        if (const ControlTemplate* label = LabelAbove(t))
            name = WithoutPrefixes(label->text);
    } else if (t.kind == ControlKind::StaticIcon) {
        name = QStringLiteral("Program icon");
    } else if (t.kind == ControlKind::StaticText && (t.text == nullptr || *t.text == '\0')) {
        // A pane that shows changing text: its text is what a reader must hear; the label
        // nearest above says what it is.
        if (const ControlTemplate* label = LabelAbove(t))
            c.widget->setAccessibleDescription(WithoutPrefixes(label->text));
        return;
    }
    c.widget->setAccessibleName(name);
}

void DialogWidget::Notify(int id, UINT code, QWidget* control) {
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code),
                         reinterpret_cast<LPARAM>(control));
    // What the handler left in the panes, however often it pushed them, is read out once.
    for (const ControlInfo& c : m_controls)
        if (c.tmpl->kind == ControlKind::StaticText)
            static_cast<StaticWidget*>(c.widget)->AnnounceChange();
}

bool AfxIsDialogWidget(const QWidget* widget) {
    return dynamic_cast<const DialogWidget*>(widget) != nullptr;
}

void DialogWidget::paintEvent(QPaintEvent*) {
    m_owner->SendMessage(WM_PAINT);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The window manager's close (close box, Alt+F4) is the system command Close.
    event->ignore();
    m_owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event))
        QWidget::keyPressEvent(event);
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    // A right click on the background opens the window's own system menu.
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        if (CMenu* menu = m_owner->GetSystemMenu(FALSE); menu && menu->menu()) {
            menu->menu()->popup(event->globalPosition().toPoint());
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void DialogWidget::Maximize() {
    if (m_fixedSize)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showMaximized();
}

// Centre over the owner, or on the screen's work area when there is none; a window larger than
// the work area goes to its left and top edges. Done again once the window manager has put its
// frame around the window, since only then is the frame's size known.
void DialogWidget::Centre() {
    QRect area;
    if (m_centreOver)
        area = m_centreOver->frameGeometry();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    QSize frame = frameGeometry().size();
    if (!isVisible() && m_centreOver) // before the first show: assume the owner's frame
        frame = size() + (m_centreOver->frameGeometry().size() - m_centreOver->size());
    QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (!m_centreOver) {
        topLeft.setX(std::max(topLeft.x(), area.left()));
        topLeft.setY(std::max(topLeft.y(), area.top()));
    }
    move(topLeft);
}

bool DialogWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_fixedSize &&
        (windowFlags() & Qt::WindowMaximizeButtonHint) && std::exchange(m_checkMaximize, false) &&
        AfxFrameRefusesMaximize(this)) {
        // This window manager offers Maximize only with resizing: give it that, and the
        // normal size is kept by resizeEvent.
        AfxSetFrameFunctions(this, (windowFlags() & Qt::WindowMinimizeButtonHint) != 0, true, false,
                             true);
    }
    if (event->type() == QEvent::WindowActivate && m_centrePending) {
        m_centrePending = false;
        if (frameGeometry().size() != size()) { // a frame has come: fit and centre the whole
            if (FitFrame())                     // once the window manager has taken the new size
                QMetaObject::invokeMethod(
                    this, [this] { Centre(); }, Qt::QueuedConnection);
            Centre();
        }
    }
    return QWidget::event(event);
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && m_fixedSize &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        !(windowFlags() & Qt::WindowMaximizeButtonHint)) {
        // Maximized by the layer although the window has no maximize box: fixed again. A
        // window with one is restored by its window manager to where it was; a resize here
        // would also move it to where the maximized window stood.
        setFixedSize(m_clientSize);
    }
    QWidget::changeEvent(event);
}

void DialogWidget::showEvent(QShowEvent* event) {
    // The window exists now and is not yet mapped: the window manager reads these at mapping.
    const Qt::WindowFlags flags = windowFlags();
    AfxSetFrameFunctions(this, (flags & Qt::WindowMinimizeButtonHint) != 0,
                         (flags & Qt::WindowMaximizeButtonHint) != 0, !m_fixedSize, !m_fixedSize);
    QWidget::showEvent(event);
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    // A window manager that lets a user drag the size anyway gets the normal size back. Looked
    // at a little later: a manager may grow a window it maximizes before it says so.
    if (m_fixedSize && size() != m_clientSize && !std::exchange(m_sizeCheckPending, true))
        QTimer::singleShot(200, this, [this] {
            m_sizeCheckPending = false;
            if (size() != m_clientSize &&
                !(windowState() &
                  (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                resize(m_clientSize);
        });
    QWidget::resizeEvent(event);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return HandleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Alt+letter for the dialog's mnemonics.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int DialogWidget::FocusedIndex() const {
    const QWidget* focus = focusWidget();
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].widget == focus)
            return static_cast<int>(i);
    return -1;
}

bool DialogWidget::IsTabStop(size_t i) const {
    const ControlInfo& c = m_controls[i];
    return (c.tmpl->style & WS_TABSTOP) && c.widget->isEnabled() && !c.widget->isHidden();
}

bool DialogWidget::MoveFocus(bool forward, bool withinGroup) {
    const int n = static_cast<int>(m_controls.size());
    if (n == 0)
        return false;
    int from = FocusedIndex();
    if (from < 0)
        from = forward ? n - 1 : 0;
    if (withinGroup) {
        // A group runs from a WS_GROUP control (or the first control) up to the next one.
        int first = from;
        while (first > 0 && !(m_controls[static_cast<size_t>(first)].tmpl->style & WS_GROUP))
            --first;
        int last = from;
        while (last + 1 < n && !(m_controls[static_cast<size_t>(last + 1)].tmpl->style & WS_GROUP))
            ++last;
        const int size = last - first + 1;
        for (int k = 1; k < size; ++k) {
            const int i = first + ((from - first + (forward ? k : size - k)) % size);
            const ControlInfo& c = m_controls[static_cast<size_t>(i)];
            if (c.widget->focusPolicy() != Qt::NoFocus && c.widget->isEnabled() &&
                !c.widget->isHidden()) {
                c.widget->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }
    for (int k = 1; k <= n; ++k) {
        const int i = (from + (forward ? k : n - k)) % n;
        if (IsTabStop(static_cast<size_t>(i))) {
            m_controls[static_cast<size_t>(i)].widget->setFocus(forward ? Qt::TabFocusReason
                                                                        : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool DialogWidget::Mnemonic(QChar letter) {
    const int n = static_cast<int>(m_controls.size());
    const int from = FocusedIndex();
    for (int k = 1; k <= n; ++k) {
        const size_t i = static_cast<size_t>((from + k + n) % n);
        const ControlInfo& c = m_controls[i];
        if (c.tmpl->kind != ControlKind::PushButton || MnemonicOf(c.tmpl->text) != letter)
            continue;
        if (c.widget->isEnabled() && !c.widget->isHidden())
            static_cast<QPushButton*>(c.widget)->click();
        return true;
    }
    return false;
}

bool DialogWidget::HandleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    QWidget* focus = focusWidget(); // this window's, shown or not
    const bool noCtrlAlt = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));

    if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
        CWinApp* app = AfxGetApp();
        CWnd* target = (app && app->m_pMainWnd) ? app->m_pMainWnd : m_owner;
        target->SendMessage(WM_COMMAND, ID_HELP, 0);
        return true;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && noCtrlAlt)
        return MoveFocus(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier), false);
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && noCtrlAlt) {
        // No default push button: Enter presses the focused button, and anywhere else is OK.
        if (auto* button = dynamic_cast<QPushButton*>(focus)) {
            if (button->isEnabled())
                button->click();
        } else
            m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    }
    if (key == Qt::Key_Space && mods == Qt::AltModifier) {
        m_owner->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    }
    if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
        m_owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && noCtrlAlt && !TakesCharacters(focus))
        return MoveFocus(key == Qt::Key_Right || key == Qt::Key_Down, true);

    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter = QChar(key);
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
            Mnemonic(letter);
            return true; // Alt+letter belongs to the dialog, matched or not
        }
        if (noCtrlAlt && !TakesCharacters(focus))
            return Mnemonic(letter);
    }
    return false;
}

void AfxMaximizeWindow(QWidget* widget) {
    if (auto* dialog = dynamic_cast<DialogWidget*>(widget))
        dialog->Maximize();
    else
        widget->showMaximized();
}

// ---- CDialog --------------------------------------------------------------------------------

const MessageMap* CDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        ON_COMMAND(IDOK, &CDialog::OnOK),
        ON_COMMAND(IDCANCEL, &CDialog::OnCancel),
    };
    static const MessageMap map{CWnd::GetThisMessageMap(), entries};
    return &map;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    DestroyWindow();
}

bool CDialog::CreateFromTemplate() {
    const DialogTemplate* t = AfxGetResourceSet().FindDialog(m_nIDTemplate);
    if (!t || m_widget)
        return false;
    CWnd* owner = m_pParentWnd;
    if (!owner)
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd != this)
            owner = app->m_pMainWnd;
    auto* widget = new DialogWidget(this, *t, owner ? owner->GetWidget() : nullptr);
    Attach(widget, 0);
    for (const ControlInfo& c : widget->Controls()) {
        auto wrapper = std::make_unique<CWnd>();
        wrapper->Attach(c.widget, c.tmpl->id);
        m_children.push_back(std::move(wrapper));
    }
    m_ended = false;
    m_result = 0;

    widget->SetCentring(owner ? owner->GetWidget() : nullptr);
    widget->Centre();

    if (OnInitDialog()) {
        for (const ControlInfo& c : widget->Controls()) {
            if ((c.tmpl->style & WS_TABSTOP) && c.widget->isEnabled()) {
                c.widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return true;
}

int CDialog::DoModal() {
    if (!CreateFromTemplate())
        return -1;
    if (!m_ended) {
        QEventLoop loop;
        m_loop = &loop;
        m_widget->setWindowModality(Qt::ApplicationModal);
        m_widget->show();
        m_widget->activateWindow();
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    const int result = m_result;
    DestroyWindow();
    return result;
}

BOOL CDialog::CreateModeless(bool show) {
    if (!CreateFromTemplate())
        return FALSE;
    if (show && !m_ended)
        m_widget->show();
    return TRUE;
}

void CDialog::DestroyWindow() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    QWidget* widget = m_widget;
    m_sysMenu.reset();
    m_bound.clear();
    m_boundNext = 0;
    m_children.clear();
    Detach();
    delete widget;
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (m_widget)
        m_widget->hide();
    if (m_loop)
        m_loop->quit();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
