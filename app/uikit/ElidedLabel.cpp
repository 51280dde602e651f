#include "app/uikit/ElidedLabel.h"

#include "platform/text/StringHelpers.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>

ElidedLabel::ElidedLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_full && !text.isEmpty())
        return;
    m_full = text;
    updateGeometry();
    refit();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int extra = m.left() + m.right() + 2 * margin();
    // Rounded up: a width rounded down would cut the last character.
    const int text = qCeil(QFontMetricsF(font()).horizontalAdvance(m_full));
    return {text + extra, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int extra = m.left() + m.right() + 2 * margin();
    const int width = m_full.isEmpty() ? 0 : fontMetrics().horizontalAdvance(QStringLiteral("…")) + extra;
    return {width, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        refit();
    }
}

void ElidedLabel::refit()
{
    const int width = contentsRect().width() - 2 * margin();
    // elidedText keeps whole characters (grapheme clusters), never half a surrogate pair.
    const QString shown = QFontMetricsF(font()).elidedText(m_full, m_mode, qMax(0, width));
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_full ? QString() : plainToolTip(m_full));
}
