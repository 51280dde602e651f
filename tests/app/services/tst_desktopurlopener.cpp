// Links go to the desktop's opener, whose exit status decides: a link it did
// not open is shown in a sheet with its address, which the sheet copies, and
// the signed address reaches no log. The opener is a script on PATH here.

#include "app/services/DesktopUrlOpener.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TestEnv.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList &logged()
{
    static QStringList lines;
    return lines;
}

void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged() << message;
}

} // namespace

class TestDesktopUrlOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bin;
    QByteArray m_path;

    // An xdg-open on PATH that writes what it was given to `args`, complains
    // with the address on stderr as the real one does, and ends with `status`.
    void fakeOpener(int status)
    {
        QFile script(m_bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only the shell's own commands: PATH holds nothing else here.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" +
                     QFile::encodeName(m_bin.filePath(QStringLiteral("args"))) +
                     "'\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit " +
                     QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString givenAddress() const
    {
        QFile args(m_bin.filePath(QStringLiteral("args")));
        return args.open(QIODevice::ReadOnly) ? QString::fromUtf8(args.readAll()) : QString();
    }

private slots:
    void init()
    {
        QFile::remove(m_bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(m_bin.filePath(QStringLiteral("args")));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }
    void cleanup() { qputenv("PATH", m_path); }

    void theOpenersStatusDecides_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("opened") << 0;
        QTest::newRow("no method available") << 3;
        QTest::newRow("action failed") << 4;
    }
    void theOpenersStatusDecides()
    {
        QFETCH(int, status);
        fakeOpener(status);
        RecordingFeedback feedback;
        feedback.autoAnswer.reset();
        DesktopUrlOpener opener(&feedback);
        const QUrl link(
            QStringLiteral("https://web.example/oauth/autoJump?from=mac&type=login&token=SECRET%2B1"));
        logged().clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordLog);
        QList<bool> answers;
        opener.openUrl(link, [&answers](bool opened) { answers << opened; });
        QVERIFY(answers.isEmpty()); // the answer comes when the opener has ended
        QTRY_COMPARE(answers.size(), 1);
        qInstallMessageHandler(previous);
        QCOMPARE(answers.first(), status == 0);
        QCOMPARE(givenAddress(), link.toString(QUrl::FullyEncoded));
        if (status == 0) {
            QVERIFY(feedback.pendingSheets().isEmpty());
        } else {
            QCOMPARE(feedback.pendingSheets(), QStringList{DesktopUrlOpener::notOpenedText(link)});
            QVERIFY(feedback.pendingSheets().first().contains(link.toString()));
            // The sheet's first button copies the address.
            QGuiApplication::clipboard()->clear();
            QVERIFY(feedback.answerNext(true));
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), link.toString());
        }
        for (const QString &line : std::as_const(logged()))
            QVERIFY2(!line.contains(QLatin1String("SECRET")), qPrintable(line));
    }

    void noOpenerOrNoAddressIsReportedToo()
    {
        RecordingFeedback feedback;
        DesktopUrlOpener opener(&feedback); // nothing named xdg-open on PATH
        const QUrl link(QStringLiteral("http://127.0.0.1:9/user?session=1"));
        QList<bool> answers;
        opener.openUrl(link, [&answers](bool opened) { answers << opened; });
        QTRY_COMPARE(answers, QList<bool>{false});
        QCOMPARE(feedback.messages(), QStringList{DesktopUrlOpener::notOpenedText(link)});
        // Not even an empty address is lost silently.
        opener.openUrl(QUrl());
        QTRY_COMPARE(feedback.messages().size(), 2);
    }
};

PRELVANE_TEST_MAIN(TestDesktopUrlOpener)
#include "tst_desktopurlopener.moc"
