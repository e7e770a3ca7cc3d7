// The top-level window of a dialog: holds the controls built from the template and lays them
// out, turns Qt's events into the dialog's messages, and feeds its placement.
#pragma once

#include "Control.h"
#include "DialogUnits.h"
#include "Keyboard.h"
#include "Placement.h"
#include "Resources.h"

#include <QWidget>

#include <vector>

class CDialog;

namespace yox::qt {

class DialogWidget : public QWidget, public ControlOwner, public Control {
public:
    DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent);
    void Notify(int id, UINT code, QWidget* control) override;
    const std::vector<DialogItem>& Items() const override { return m_items; }
    DialogKeyboard& Keyboard() { return m_keyboard; }

    void SetText(std::string_view text) override;
    std::string Text() const override;

    // Centred over its owner, or on the work area where it has none (Placement.h).
    void CentreOver(QWidget* owner) { m_placement.CentreOver(owner); }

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

    const DialogTemplate& m_template;
    CDialog* m_owner;
    std::vector<DialogItem> m_items;
    DialogKeyboard m_keyboard;
    WindowPlacement m_placement;
};

} // namespace yox::qt
