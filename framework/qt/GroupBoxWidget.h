// A frame with a caption on its top edge; no behaviour, never in the way of a click.
#pragma once

#include "Control.h"
#include "Resources.h"

#include <QWidget>

namespace yox::qt {

class GroupBoxWidget : public QWidget, public Control {
public:
    GroupBoxWidget(const ControlTemplate& t, QWidget* parent);
    QString Caption() const { return m_caption; }
    unsigned DialogCodes() const override { return kStatic; }
    void SetText(std::string_view text) override;
    std::string Text() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

} // namespace yox::qt
