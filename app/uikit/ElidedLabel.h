#pragma once

#include <QLabel>

// One line of untrusted text (a nickname, an account): plain text, and when it
// does not fit its width it is cut with "…" at a character boundary, the whole
// text then in its tooltip. Its size hint is the whole text's; layouts may
// give it less, down to the ellipsis.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    bool isElided() const { return text() != m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refit();

    QString m_full;
    Qt::TextElideMode m_mode;
};
