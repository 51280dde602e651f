#pragma once

#include <QColor>
#include <QLineEdit>

class ControlSkin;

// A text field framed in the skin's bar colour (opaque), 1 pixel wide; the
// frame follows the skin until its owner sets a colour of its own.
class BorderTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit BorderTextField(const ControlSkin &skin, QWidget *parent = nullptr);

    QColor lp_borderColor() const { return m_borderColor; }
    void setLp_borderColor(const QColor &color);
    double lp_borderWidth() const { return m_borderWidth; }
    void setLp_borderWidth(double width);

private:
    void applyBorder();
    void takeSkin(const ControlSkin &skin);

    QColor m_borderColor;
    double m_borderWidth = 1;
    bool m_borderFromSkin = true;
};
