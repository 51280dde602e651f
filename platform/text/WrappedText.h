#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

// A text laid out the way rows paint it: wrapped at word boundaries, and a
// word wider than the width (a long link, a run of digits) broken anywhere,
// so it never runs past the width. The size measured here is the size drawn.
class WrappedText
{
public:
    // A width of 0 or less: no wrapping, one line per paragraph. With `maxLines`
    // above 0 at most that many lines are laid out, and when text is left over
    // the last one ends in "…" (a huge text costs no more than its first lines).
    WrappedText(const QString &text, const QFont &font, qreal width, int maxLines = 0);
    ~WrappedText();
    WrappedText(const WrappedText &) = delete;
    WrappedText &operator=(const WrappedText &) = delete;

    // Height of all lines (each the font's line spacing), width of the widest line.
    QSizeF size() const { return m_size; }
    int lineCount() const;
    bool isElided() const { return m_elided; }

    // Lays out `layout` (its text option already set) in lines of `width`, each
    // `lineSpacing` below the last, as above: at most `maxLines` when above 0,
    // the last of them shortened to leave room for the ellipsis when text is
    // left over. Returns whether it was; the lines are the layout's.
    static bool layOut(QTextLayout &layout, qreal width, qreal lineSpacing, int maxLines);
    // The ellipsis after the last line of a layout that layOut() shortened.
    static void drawEllipsis(QPainter &painter, const QTextLayout &layout, const QPointF &topLeft);

    // Draws the text with its top left at `topLeft` in `color`. With a valid
    // `strikeColor`, each line is struck through in that colour (Qt's own
    // strike-out would take the text colour).
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &color,
              const QColor &strikeColor = QColor()) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QFont m_font;
    QSizeF m_size;
    bool m_elided = false;
};
