// Qt's own texts in Chinese: the system's qtbase translation is loaded, so a
// standard button reads "取消"; a folder without it leaves Qt's English.

#include "app/uikit/QtTranslation.h"
#include "tests/support/TestEnv.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>

class TestQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void aFolderWithoutItLeavesEnglish()
    {
        QVERIFY(!QtTranslation::install(*qApp, TestEnv::freshFolders()));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void standardButtonsSpeakChinese()
    {
        const QString folder = QtTranslation::systemFolder();
        if (!QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
            QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
        QVERIFY(QtTranslation::install(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    }
};

PRELVANE_TEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
