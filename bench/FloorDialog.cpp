/*
 * Builds a dialog from the resource template, sizing it in scaled dialog units, and runs a
 * table-driven state machine on it. A click on an event button reaches Fire, which looks the
 * target state up in kMoves and hands it to Enter. Enter writes the record first, then updates the
 * buttons and the selected list row. The constructor ends with an Enter of its own, so the
 * controls and the log descriptor have to be in place by then.
 */
#include "FloorDialog.h"

#include "ControlPaint.h"
#include "Flow.h"
#include "YOXResources.h"
#include "resource.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
// The flow as the suites have it (tests/support/Flow.h): the floor keeps its state as an index.
using yox::flow::kEventTexts;
using yox::flow::kMoves;
using yox::flow::kStateNames;

class TwinButton : public QPushButton {
public:
    TwinButton(const QString& caption, bool multiline, QWidget* parent)
        : QPushButton(caption, parent), m_caption(caption), m_multiline(multiline) {
        setShortcut(QKeySequence());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionButton option;
        initStyleOption(&option);
        yox::qt::PaintPushButton(this, option, m_caption, m_multiline);
    }
    // Qt calls this on the focused widget while disabling it. Returning true without moving
    // anything claims the request was handled, so the focus neither moves on nor is cleared.
    bool focusNextPrevChild(bool next) override {
        return isEnabled() ? QPushButton::focusNextPrevChild(next) : true;
    }

private:
    QString m_caption;
    bool m_multiline;
};

class TwinGroupBox : public QWidget {
public:
    TwinGroupBox(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { yox::qt::PaintGroupBox(this, m_caption); }

private:
    QString m_caption;
};

class TwinList : public QListWidget {
public:
    explicit TwinList(QWidget* parent) : QListWidget(parent) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabKeyNavigation(false);
    }

protected:
    bool focusNextPrevChild(bool next) override {
        return isEnabled() ? QListWidget::focusNextPrevChild(next) : true;
    }
};

// Rounds halves away from zero, in both directions: 5 units at factor 1.5 and scale 1 give 7.5 and
// so 8, and -5 units give -8.
int Px(int du, double factor, double scale) {
    const double r = du * factor * scale;
    return static_cast<int>(r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5));
}
} // namespace

FloorDialog::FloorDialog(Content content, const char* logName) {
    const DialogTemplate* t = nullptr;
    for (const DialogTemplate& d : YOXResources().dialogs)
        if (d.id == IDD_MAIN_DIALOG)
            t = &d;
    // 96 dpi counts as scale 1. At 120 dpi the scale is 1.25, so a width of 5 units becomes 5 *
    // 1.5 * 1.25 = 9.375, rounded to 9 pixels.
    double scale = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scale = screen->logicalDotsPerInchX() / 96.0;
    const auto x = [scale](int du) { return Px(du, 1.5, scale); };
    const auto y = [scale](int du) { return Px(du, 1.625, scale); };

    setWindowTitle(QString::fromLatin1(t->caption));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(t->font.pointSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    setFont(font);
    resize(x(t->cx), y(t->cy));
    setMinimumSize(size());
    // An empty dialog stops here: it opens no log, enters no state and leaves the control pointers
    // null.
    if (content == Content::Empty)
        return;
    const bool twin = content == Content::Twin;

    for (const ControlTemplate& c : t->controls) {
        const QString text = QString::fromLatin1(c.text ? c.text : "");
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::PushButton: {
            QPushButton* b = twin ? new TwinButton(text, (c.style & BS_MULTILINE) != 0, this)
                                  : new QPushButton(text, this);
            // Inside a QDialog push buttons are auto-default, which would let the Enter key click
            // one of them.
            b->setAutoDefault(false);
            if (c.id >= IDC_ADD_LOCAL && c.id <= IDC_ENDED) {
                // The offset from the first event id serves both as the slot in m_events and as
                // the column in kMoves, so the ids must stay consecutive and in the table's order.
                const int index = c.id - IDC_ADD_LOCAL;
                m_events[static_cast<size_t>(index)] = b;
                connect(b, &QPushButton::clicked, this, [this, index] { Fire(index); });
            } else if (c.id == IDCANCEL) {
                connect(b, &QPushButton::clicked, this, &QDialog::reject);
            }
            w = b;
            break;
        }
        case ControlKind::StaticText:
        case ControlKind::StaticIcon: {
            auto* l = new QLabel(text, this);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(true);
            if (c.style & SS_SUNKEN)
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            if (c.id == IDC_LOG_VIEW)
                m_logView = l;
            w = l;
            break;
        }
        case ControlKind::GroupBox:
            w = twin ? static_cast<QWidget*>(new TwinGroupBox(text, this))
                     : new QGroupBox(text, this);
            break;
        case ControlKind::ListBox: {
            m_list = twin ? new TwinList(this) : new QListWidget(this);
            for (const char* name : kStateNames)
                m_list->addItem(QString::fromLatin1(name));
            // After sorting, a row number no longer equals a state index, which is why Enter looks
            // the row up by name.
            m_list->sortItems();
            w = m_list;
            break;
        }
        }
        w->setGeometry(x(c.x), y(c.y), x(c.cx), y(c.cy));
        // Later siblings stack above earlier ones, so a group box is sent to the bottom lest it
        // cover the controls inside its frame.
        if (c.kind == ControlKind::GroupBox)
            w->lower();
        if (c.id == IDC_NEXT_TRANS || c.id == IDC_QUIT_VIEW)
            w->setEnabled(false);
    }
    // As the program's log: appended to, each record synced to the device, and the directory
    // too after the first record of a file this open created.
    m_fd = ::open(logName, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    // O_EXCL makes the first open succeed only if it created the file. Otherwise an existing log
    // is opened for appending, and if that fails too, m_fd stays negative and transitions run
    // without a record.
    m_syncDirectory = m_fd >= 0;
    if (m_fd < 0)
        m_fd = ::open(logName, O_WRONLY | O_APPEND | O_CLOEXEC);
    Enter(yox::flow::Null, "Simulation launched");
}

FloorDialog::~FloorDialog() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void FloorDialog::Fire(int index) {
    m_logView->setText(QString());
    Enter(kMoves[m_state][index].to, kEventTexts[static_cast<size_t>(index)]);
}

void FloorDialog::Enter(int state, const char* event) {
    m_record.assign("Former State: ");
    m_record += kStateNames[static_cast<size_t>(m_state)];
    m_record += "\r\nEvent: ";
    m_record += event;
    m_record += "\r\nNew State: ";
    m_record += kStateNames[static_cast<size_t>(state)];
    m_record += "\r\n\r\n";
    // The chain stops at its first failure, so the directory flag is cleared only once a record
    // has been written and synced; until then the next transition tries again.
    if (m_fd >= 0 && ::write(m_fd, m_record.data(), m_record.size()) >= 0 &&
        ::fdatasync(m_fd) == 0 && std::exchange(m_syncDirectory, false)) {
        const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    // Changed only now, because the record above needs the old value as its former state.
    m_state = state;
    for (size_t i = 0; i < m_events.size(); ++i)
        m_events[i]->setEnabled(kMoves[state][i].offered);
    const QList<QListWidgetItem*> rows = m_list->findItems(
        QString::fromLatin1(kStateNames[static_cast<size_t>(state)]), Qt::MatchExactly);
    if (!rows.isEmpty())
        m_list->setCurrentItem(rows.first());
}
