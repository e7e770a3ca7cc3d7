// The top-level window of a dialog: holds the controls built from the template, turns Qt's
// events into the dialog's messages, and places itself.
#pragma once

#include "Control.h"
#include "DialogUnits.h"
#include "Keyboard.h"
#include "Resources.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class CDialog;

namespace yox::qt {

// The dialog's units on this screen, where the whole window (its frame `frame` included) fits
// the work area: the units the window is built and laid out in.
DialogUnits FitToScreen(const DialogTemplate& t, QSize frame, const QScreen* screen);

class DialogWidget : public QWidget, public ControlOwner, public Control {
public:
    DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent);
    void Notify(int id, UINT code, QWidget* control) override;
    const std::vector<DialogItem>& Items() const override { return m_items; }
    DialogKeyboard& Keyboard() { return m_keyboard; }

    void SetText(std::string_view text) override;
    std::string Text() const override;

    // Where the window is centred: over its owner, or on the work area.
    void SetCentring(QWidget* owner) {
        m_centreOver = owner;
        m_centrePending = true;
    }
    void Centre();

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

private:
    bool HandleKey(QKeyEvent* event);
    void Layout(const DialogUnits& du);
    bool FitFrame();
    void WatchScreen(QScreen* screen);
    bool Refit(); // true when it changed the window's size or place
    void RefitWhenSettled(int tries);
    bool KeepInside();
    void CentreInFrame();
    void KeepCentred();
    void CheckSize();
    void SetFrameFunctions();

    const DialogTemplate& m_template;
    CDialog* m_owner;
    std::vector<DialogItem> m_items;
    DialogKeyboard m_keyboard;
    QPointer<QWidget> m_centreOver;
    bool m_centrePending = false;
    QPoint m_centredAt{-1, -1}; // where the frame's corner was last centred
    QMargins m_centredMargins;  // and the frame it was centred with
    bool m_fixedSize = false;
    bool m_checkMaximize = true; // whether the window manager's offer is still to be looked at
    bool m_maximizeNeedsResizing = false; // the manager offers Maximize only with resizing
    QTimer m_sizeCheck;                   // looks at a size that is not the normal one
    bool m_refitOnRestore = false;        // the work area changed while minimized or maximized
    QSize m_clientSize;
    QMetaObject::Connection m_screenWatch[2];
    bool m_watchingWindow = false;
};

} // namespace yox::qt
