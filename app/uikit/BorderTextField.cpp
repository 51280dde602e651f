#include "app/uikit/BorderTextField.h"

#include "app/uikit/ControlSkin.h"

BorderTextField::BorderTextField(const ControlSkin &skin, QWidget *parent) : QLineEdit(parent)
{
    takeSkin(skin);
    connect(&skin, &ControlSkin::changed, this, [this, &skin] { takeSkin(skin); });
}

void BorderTextField::takeSkin(const ControlSkin &skin)
{
    if (!m_borderFromSkin)
        return;
    m_borderColor = skin.barColor();
    m_borderColor.setAlpha(255);
    applyBorder();
}

void BorderTextField::setLp_borderColor(const QColor &color)
{
    m_borderFromSkin = false;
    m_borderColor = color;
    applyBorder();
}

void BorderTextField::setLp_borderWidth(double width)
{
    m_borderWidth = qMax(0.0, width);
    applyBorder();
}

void BorderTextField::applyBorder()
{
    // A style sheet, not a painted frame: the style then keeps the text
    // clear of the border and the caret inside it.
    setStyleSheet(
        QStringLiteral("BorderTextField { border: %1px solid %2; padding: 0 4px; background: white; }")
            .arg(m_borderWidth)
            .arg(m_borderColor.name(QColor::HexArgb)));
}
