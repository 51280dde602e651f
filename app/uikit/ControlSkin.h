#pragma once

#include <QColor>
#include <QObject>

// The current skin as the kit's controls see it: one object of the program's
// graph (made by the program object, handed round in the services bundle),
// kept in step with the store's current skin. Controls made with it take its
// bar colour when they are made and again whenever it changes.
class ControlSkin : public QObject
{
    Q_OBJECT
public:
    explicit ControlSkin(QObject *parent = nullptr);

    QColor barColor() const { return m_barColor; }
    // An invalid colour stands for the default skin's.
    void setBarColor(const QColor &color);

    // "#10b56c", the colour of the default skin.
    static QColor defaultBarColor();
    // The named colours the controls use.
    static QColor darkGray() { return QColor(0x55, 0x55, 0x55); }
    static QColor lightGray() { return QColor(0xAA, 0xAA, 0xAA); }
    // Hover and selection fill of list rows ("F5F5F8").
    static QColor rowFill() { return QColor(0xF5, 0xF5, 0xF8); }

signals:
    void changed();

private:
    QColor m_barColor;
};
