#include "platform/text/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <limits>

namespace {
const QString kEllipsis(QChar(0x2026));
}

WrappedText::WrappedText(const QString &text, const QFont &font, qreal width, int maxLines)
    : m_layout(std::make_unique<QTextLayout>(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator),
                                             font)),
      m_font(font)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    const QFontMetricsF metrics(font);
    m_elided = layOut(*m_layout, width, metrics.lineSpacing(), maxLines);
    qreal widest = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        widest = std::max(widest, m_layout->lineAt(i).naturalTextWidth());
    if (m_elided)
        widest = std::max(widest, m_layout->lineAt(m_layout->lineCount() - 1).naturalTextWidth() +
                                      metrics.horizontalAdvance(kEllipsis));
    // An empty text still takes the height of one line, as an empty row does.
    m_size = QSizeF(widest,
                    text.isEmpty() ? metrics.lineSpacing() : m_layout->lineCount() * metrics.lineSpacing());
}

bool WrappedText::layOut(QTextLayout &layout, qreal width, qreal lineSpacing, int maxLines)
{
    const qreal lineWidth = width > 0 ? width : std::numeric_limits<qreal>::max() / 4;
    const qsizetype length = layout.text().size();
    bool elided = false;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += lineSpacing;
        if (maxLines > 0 && layout.lineCount() == maxLines) {
            if (line.textStart() + line.textLength() < length) {
                // Laid out again narrower, so that the ellipsis fits after it.
                const qreal room = QFontMetricsF(layout.font()).horizontalAdvance(kEllipsis);
                line.setLineWidth(std::max<qreal>(1, lineWidth - room));
                elided = true;
            }
            break;
        }
    }
    layout.endLayout();
    return elided;
}

void WrappedText::drawEllipsis(QPainter &painter, const QTextLayout &layout, const QPointF &topLeft)
{
    if (layout.lineCount() == 0)
        return;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    painter.save();
    painter.setFont(layout.font());
    painter.drawText(
        QPointF(topLeft.x() + last.x() + last.naturalTextWidth(), topLeft.y() + last.y() + last.ascent()),
        kEllipsis);
    painter.restore();
}

WrappedText::~WrappedText() = default;

int WrappedText::lineCount() const
{
    return m_layout->lineCount();
}

void WrappedText::draw(QPainter &painter, const QPointF &topLeft, const QColor &color,
                       const QColor &strikeColor) const
{
    painter.save();
    painter.setPen(color);
    m_layout->draw(&painter, topLeft);
    if (m_elided)
        drawEllipsis(painter, *m_layout, topLeft);
    if (strikeColor.isValid()) {
        const QFontMetricsF metrics(m_font);
        QPen pen(strikeColor);
        pen.setWidthF(std::max<qreal>(1.0, metrics.lineWidth()));
        painter.setPen(pen);
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            const QTextLine line = m_layout->lineAt(i);
            if (line.naturalTextWidth() <= 0)
                continue;
            const qreal y = topLeft.y() + line.y() + line.ascent() - metrics.strikeOutPos();
            const qreal x = topLeft.x() + line.x();
            painter.drawLine(QPointF(x, y), QPointF(x + line.naturalTextWidth(), y));
        }
    }
    painter.restore();
}
