#include "app/uikit/ControlSkin.h"

ControlSkin::ControlSkin(QObject *parent) : QObject(parent), m_barColor(defaultBarColor()) {}

void ControlSkin::setBarColor(const QColor &color)
{
    const QColor next = color.isValid() ? color : defaultBarColor();
    if (next == m_barColor)
        return;
    m_barColor = next;
    emit changed();
}

QColor ControlSkin::defaultBarColor()
{
    return QColor(0x10, 0xb5, 0x6c);
}
