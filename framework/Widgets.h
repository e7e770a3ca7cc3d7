// Qt widgets behind the layer's windows. Internal to the layer.
#pragma once

#include "Wnd.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// Lives as a child of a widget and tells its wrapper when the widget goes away.
class WidgetGuard : public QObject {
public:
    WidgetGuard(QWidget* widget, CWnd* wnd) : QObject(widget), m_wnd(wnd) {}
    ~WidgetGuard() override;
    void Release() { m_wnd = nullptr; }

private:
    CWnd* m_wnd;
};

// Dialog units to pixels: the original dialog font's base units (6 x 13 at 96 DPI), scaled
// with the screen's DPI, so every control sits where its template puts it whatever the
// substitute font measures.
struct DialogUnits {
    double scale = 1.0; // logical DPI / 96
    int ToPixelsX(int du) const;
    int ToPixelsY(int du) const;
};

// The font that stands in for the template's font, at a size where every caption of the
// template fits its control (DialogFont.cpp), and the units for it.
QFont AfxDialogFont(const DialogTemplate& t);
DialogUnits AfxDialogUnits();

// Whether a widget is the top-level window of a dialog.
bool AfxIsDialogWidget(const QWidget* widget);

// Roles, names, texts and the containment of group boxes for assistive technology.
void AfxInstallAccessibility();

// Tells an X window manager which of its functions and decorations the window offers
// (nothing elsewhere). A window may be resizable by the manager without a sizing border.
void AfxSetFrameFunctions(QWidget* window, bool minimizeBox, bool maximizeBox, bool sizingBorder,
                          bool resizing);
// Whether the window manager, once it has the window, offers no Maximize for it.
bool AfxFrameRefusesMaximize(QWidget* window);

// Maximizing a dialog grows a window that has no sizing border; other windows as usual.
void AfxMaximizeWindow(QWidget* widget);

// Icons from the resource set, built once and kept for the whole run.
HICON AfxLoadIconResource(UINT id);
QImage AfxIconImage(const IconImage& image);
QPixmap AfxIconPixmap(HICON hIcon);

// Converts the program's 8-bit text for display, and back.
QString AfxToDisplay(std::string_view text);
std::string AfxFromDisplay(const QString& text);

// The layer's hook into a control: its notifications go to the dialog.
class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    virtual void Notify(int id, UINT code, QWidget* control) = 0;
};

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner);
    QString Caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString m_caption;
    bool m_multiline;
};

// Static text: left-aligned, word-wrapping, cut off at the bottom edge, "&" as mnemonic
// prefix unless SS_NOPREFIX. Only the part that can show is laid out.
class StaticWidget : public QFrame {
public:
    StaticWidget(const ControlTemplate& t, QWidget* parent);
    void SetText(std::string_view text);
    // Shows a string of the program's; the same string unchanged since is not looked at again.
    void SetTextFrom(const CString& text);
    const std::string& Text() const { return m_text; }
    QString DisplayedText() const; // what the pane shows, "&" prefixes resolved
    void SetIconPixmap(const QPixmap& pixmap);
    bool HasIcon() const { return !m_icon.isNull(); }
    // Tells assistive technology that the text changed since it was last told; once per
    // handler, however many times the handler pushed the text.
    void AnnounceChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
    const CString* m_source = nullptr; // the string last shown, while unchanged
    std::uint64_t m_sourceStamp = 0;
    bool m_noPrefix;
    QPixmap m_icon;
    std::uint64_t m_changes = 0;   // text changes so far
    std::uint64_t m_announced = 0; // m_changes when last announced
    QString m_announcedText;
};

// A frame with a caption on its top edge; no behaviour, never in the way of a click.
class GroupBoxWidget : public QWidget {
public:
    GroupBoxWidget(const ControlTemplate& t, QWidget* parent);
    QString Caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// Single-selection list; every selection change made by the user's mouse or keyboard is
// reported, a change made by the program never is.
class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner);
    int InsertSorted(const QString& text);
    int SelectedRow() const;
    void SelectRow(int row); // by the program: no notification
    int SelectString(int nStartAfter, std::string_view text);
    // SelectString from the top; a string selected before and unchanged since costs nothing.
    int SelectByPrefix(const CString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void NotifyIfChanged(int before);
    bool m_scrollOnShow = false;
    bool m_selecting = false; // the program or the user's input is changing the selection
    bool m_otherChangePending = false;
    const CString* m_source = nullptr; // the string last selected by, while nothing moved
    std::uint64_t m_sourceStamp = 0;
    int m_sourceRow = -1;
    ControlOwner* m_owner;
    int m_id;
    bool m_sorted;
};
