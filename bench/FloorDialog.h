// The floor the simulator's dialog is measured against: the same 22 controls at the same
// geometry, built from plain Qt widgets, and a transition that makes the same visible changes
// (eight buttons enabled or not, one list row selected, the log pane's text, one record
// appended to a log with one write) without any layer in between.
//
// The twin draws what the simulator draws: its buttons and group boxes paint with the layer's
// own code (an etched outline, a wrapped "Restart and Clear Log"), its list is set up the same
// way, and a button that disables itself keeps the focus. The stock dialog takes Qt's widgets
// as they come, for the record: filled group boxes, a caption that cannot wrap, and a focus
// that moves on when the clicked button disables itself.
#pragma once

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

class FloorDialog : public QDialog {
public:
    // Empty: a dialog of the same size and title, without a single control.
    enum class Content { Twin, Stock, Empty };
    explicit FloorDialog(Content content, const char* logName = "FloorLog.txt");
    ~FloorDialog() override;

    // The event buttons 1000 .. 1007 in that order; null for an empty dialog.
    QPushButton* EventButton(int index) const { return m_events[static_cast<size_t>(index)]; }
    // What clicking event button `index` does.
    void Fire(int index);

private:
    void Enter(int state, const char* event);

    std::array<QPushButton*, 8> m_events{};
    QListWidget* m_list = nullptr;
    QLabel* m_logView = nullptr;
    int m_state = 0;
    int m_fd = -1;
    bool m_syncDirectory = false;
    std::string m_record;
};
