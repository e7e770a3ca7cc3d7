// Static text: left-aligned, word-wrapping, cut off at the bottom edge, "&" as mnemonic
// prefix unless SS_NOPREFIX. Only the part that can show is laid out. Or, for an icon
// control, the icon's picture.
#pragma once

#include "Control.h"
#include "Resources.h"

#include <QFrame>
#include <QPixmap>

#include <cstdint>

namespace yox::qt {

class StaticWidget : public QFrame, public Control {
public:
    StaticWidget(const ControlTemplate& t, QWidget* parent);
    unsigned DialogCodes() const override { return kStatic; }
    void SetText(std::string_view text) override;
    void AppendText(std::string_view tail) override;
    std::string Text() const override { return m_text; }
    QString DisplayedText() const; // what the pane shows, "&" prefixes resolved
    void SetIconPixmap(const QPixmap& pixmap);
    // Tells assistive technology that the text changed since it was last told; once per
    // handler, however many times the handler pushed the text. True when it did.
    bool AnnounceChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
    bool m_noPrefix;
    QPixmap m_icon;
    bool m_repaintAsked = false;   // an appended text's update() not yet painted
    std::uint64_t m_changes = 0;   // text changes so far
    std::uint64_t m_announced = 0; // m_changes when last announced
    QString m_announcedText;
};

} // namespace yox::qt
