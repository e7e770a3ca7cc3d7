// A push button: a caption with an optional mnemonic, wrapped onto lines when multiline.
#pragma once

#include "Control.h"
#include "Resources.h"

#include <QPushButton>

namespace yox::qt {

class ButtonWidget : public QPushButton, public Control {
public:
    ButtonWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner);
    QString Caption() const { return m_caption; }

    unsigned DialogCodes() const override { return kPushButton; }
    void Press() override { click(); }
    void SetText(std::string_view text) override;
    std::string Text() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString m_caption;
    bool m_multiline;
};

} // namespace yox::qt
