#pragma once

// What Qt makes of a text a widget was given in its automatic format (a
// tooltip, a label left at Qt::AutoText): read as rich text when it looks like
// markup, and then laid out, which loads what it names. Used to prove that
// untrusted text is shown exactly as typed and loads nothing.

#include <QAbstractTextDocumentLayout>
#include <QStringList>
#include <QTextDocument>

struct ShownText
{
    QString text;       // the characters the user sees
    QStringList loaded; // resources the layout asked for (images, style sheets)
};

namespace ShownTextDetail {
class RecordingDocument final : public QTextDocument
{
public:
    QStringList loaded;

protected:
    QVariant loadResource(int, const QUrl &name) override
    {
        loaded << name.toString();
        return {}; // never reads: a test must not hang on /dev/zero
    }
};
} // namespace ShownTextDetail

inline ShownText shownAsQtShowsIt(const QString &given)
{
    if (!Qt::mightBeRichText(given))
        return {given, {}};
    ShownTextDetail::RecordingDocument document;
    document.setHtml(given);
    document.documentLayout()->documentSize(); // lays it out: images are asked for here
    return {document.toPlainText(), document.loaded};
}

// Texts that look like markup, as a name from another device or a network could be.
inline QStringList untrustedTexts()
{
    return {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=/dev/zero>"),
            QStringLiteral("<a href=x>y</a>"), QStringLiteral("&amp;")};
}
