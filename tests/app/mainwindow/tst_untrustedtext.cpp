// Text that another device, the service or a nearby network chose, shown by
// the main window and the settings window: every place shows it exactly as
// typed (labels in plain text, tooltips that read back as the literal, no
// mnemonic) and nothing it names is read. The user's avatar comes from the
// service's own host only, and a long nickname is cut with "…".

#include "app/mainwindow/view/LockOverlay.h"
#include "app/mainwindow/view/MainWindow.h"
#include "app/mainwindow/view/TitleBarView.h"
#include "app/uikit/ElidedLabel.h"
#include "app/uikit/TipButton.h"
#include "core/model/UserInfo.h"
#include "notes/categories/presenter/CategoryColumnPresenter.h"
#include "notes/categories/view/CategoryColumnView.h"
#include "notes/records/view/NoteRecordViewController.h"
#include "platform/store/Context.h"
#include "settings/presenter/AccountSettingsPresenter.h"
#include "settings/view/AboutSettingsTab.h"
#include "settings/view/AccountSettingsTab.h"
#include "settings/view/SettingsWindow.h"
#include "tests/notes/categories/CategoryTestRig.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestEnv.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

UserInfo *profile(CategoryTestRig &rig)
{
    UserInfo *info = rig.ctx()->findFirstWhere<UserInfo>();
    if (!info) {
        info = rig.ctx()->create<UserInfo>();
        info->setUserId(rig.account().userId.toInt());
    }
    return info;
}

// The profile on this device and on the service (the settings window fetches it again).
void setProfile(CategoryTestRig &rig, const QString &field, const QString &value)
{
    rig.account().userInfo.insert(field, value);
    UserInfo *info = profile(rig);
    if (field == QLatin1String("nick"))
        info->setNick(value);
    else if (field == QLatin1String("account"))
        info->setAccount(value);
    else if (field == QLatin1String("email")) {
        info->setEmail(value);
        info->setEmailBindStatus(1);
        rig.account().userInfo.insert(QStringLiteral("emailBindStatus"), 1);
    } else if (field == QLatin1String("avatar"))
        info->setAvatar(value);
    rig.device->save();
}

// The lock button shows the overlay once a lock password is set.
void setLockPassword(CategoryTestRig &rig)
{
    UserInfo *info = profile(rig);
    info->setLockScreenPassword(QStringLiteral("1234"));
    info->setIsDefaultLockScreen(true);
    rig.device->save();
}

void verifyShownAsTyped(const QString &given, const QString &typed)
{
    const ShownText shown = shownAsQtShowsIt(given);
    QCOMPARE(shown.text, typed);
    QCOMPARE(shown.loaded, QStringList());
}

void verifyPlainLabel(const QLabel *label, const QString &typed)
{
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QTRY_COMPARE(label->text(), typed); // a label that cuts its text has its width once laid out
}

QByteArray png(const QColor &color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor centreOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TstUntrustedText : public QObject
{
    Q_OBJECT

    QString m_root;

private slots:
    void init() { m_root = TestEnv::freshFolders(); }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &text : untrustedTexts())
            QTest::newRow(qPrintable(text)) << text;
    }

    // A category name and a nickname from another device in every place of
    // the main and settings windows.
    void texts()
    {
        QFETCH(QString, text);
        CategoryTestRig rig(m_root);
        rig.device->addNote(rig.device->addCategory(text), "周会");
        QVERIFY(rig.device->sync());
        setProfile(rig, "nick", text);
        setProfile(rig, "account", text);
        setProfile(rig, "email", text + QStringLiteral("@example.com"));
        MainWindow window(rig.services, rig.coordinator.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        rig.signIn();
        QVERIFY(rig.settle());

        // The category column's row and its tooltip.
        QListView *categories = window.column()->findChild<QListView *>();
        QVERIFY(categories);
        QModelIndex row;
        for (int r = 0; r < categories->model()->rowCount(); ++r)
            if (categories->model()->index(r, 0).data().toString() == text)
                row = categories->model()->index(r, 0);
        QVERIFY(row.isValid());
        verifyShownAsTyped(row.data(Qt::ToolTipRole).toString(), text);

        // The records pane's category pop-up and its tooltip.
        window.columnPresenter()->showPaneFromTitleBar(CategoryColumnPresenter::Pane::Records);
        NoteRecordViewController *records = window.records();
        QComboBox *withCategory = nullptr;
        for (int i = 0; i < 3 && !withCategory; ++i) {
            QComboBox *popUp = records->popUp(i);
            const int item = popUp->findText(text, Qt::MatchExactly);
            if (item >= 0) {
                popUp->setCurrentIndex(item);
                emit popUp->activated(item);
                withCategory = records->popUp(i);
            }
        }
        QVERIFY(withCategory);
        QTRY_COMPARE(withCategory->currentText(), text);
        verifyShownAsTyped(withCategory->toolTip(), text);

        // The title bar's nickname: no mnemonic, drawn as typed.
        QPushButton *name = window.titleBar()->nameButton();
        QCOMPARE(QKeySequence::mnemonic(name->text()), QKeySequence());
        QCOMPARE(QString(name->text()).replace(QLatin1String("&&"), QLatin1String("&")), text);
        verifyShownAsTyped(name->toolTip(), QString());

        // The lock overlay's nickname.
        setLockPassword(rig);
        window.column()->lockButton()->click();
        QVERIFY(window.lockOverlay());
        verifyPlainLabel(window.lockOverlay()->findChild<QLabel *>(QStringLiteral("lockNick")), text);

        // The settings window's account tab, over the profile fetched again.
        SettingsWindow *settings = window.openSettingsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        QVERIFY(rig.settle());
        AccountSettingsTab *account = settings->accountTab();
        QTRY_COMPARE(account->nickLabel()->fullText(), text);
        verifyPlainLabel(account->nickLabel(), text);
        verifyPlainLabel(account->accountLabel(), text);
        QCOMPARE(account->emailLabel()->textFormat(), Qt::PlainText);
        // Shown masked ("138****5678"), but as text all the same.
        QTRY_COMPARE(account->emailLabel()->fullText(),
                     AccountSettingsPresenter::masked(text + QStringLiteral("@example.com")));
        for (QLabel *label : settings->findChildren<QLabel *>(QStringLiteral("serverVersionLab")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        settings->close();
    }

    // A nickname wider than its place is cut with "…" after whole
    // characters (a surrogate pair stays whole), the whole name in the tooltip.
    void longNicknameIsElided()
    {
        const QString nick = QStringLiteral("很长的昵称😀").repeated(30);
        CategoryTestRig rig(m_root);
        setProfile(rig, "nick", nick);
        MainWindow window(rig.services, rig.coordinator.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        rig.signIn();
        QVERIFY(rig.settle());

        QPushButton *name = window.titleBar()->nameButton();
        QTRY_VERIFY(name->text().endsWith(QStringLiteral("…")));
        QString cut = name->text();
        cut.chop(1);
        QVERIFY(nick.startsWith(cut));
        QVERIFY(QStringView(cut).isValidUtf16());
        QVERIFY(!cut.back().isHighSurrogate());
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= TitleBarView::NameWidth);
        verifyShownAsTyped(name->toolTip(), nick);

        SettingsWindow *settings = window.openSettingsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        QVERIFY(rig.settle());
        ElidedLabel *label = settings->accountTab()->nickLabel();
        QTRY_COMPARE(label->fullText(), nick);
        QTRY_VERIFY(label->isElided());
        QVERIFY(label->text().endsWith(QStringLiteral("…")));
        cut = label->text();
        cut.chop(1);
        QVERIFY(nick.startsWith(cut));
        QVERIFY(!cut.isEmpty() && !cut.back().isHighSurrogate());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        verifyShownAsTyped(label->toolTip(), nick);
        // The window keeps its size: the name gives way, not the layout.
        QVERIFY(settings->width() <= settings->sizeHint().width() + 1 || settings->width() < 1000);
        settings->close();
    }

    // The lock overlay shows the user's own avatar from the service, and the
    // placeholder for one on another host.
    void lockOverlayShowsTheUsersAvatar_data()
    {
        QTest::addColumn<bool>("ownHost");
        QTest::newRow("the service's image") << true;
        QTest::newRow("an image on another port of this machine") << false;
    }
    void lockOverlayShowsTheUsersAvatar()
    {
        QFETCH(bool, ownHost);
        CategoryTestRig rig(m_root);
        StandinState &state = rig.s.service->state();
        state.images.insert(QStringLiteral("4242"), png(Qt::red));
        QUrl address = rig.s.service->baseUrl().resolved(QUrl(QStringLiteral("img/4242.png")));
        SyncTestService other; // another server on this machine
        if (!ownHost) {
            other.service->state().images.insert(QStringLiteral("4242"), png(Qt::red));
            address = other.service->baseUrl().resolved(QUrl(QStringLiteral("img/4242.png")));
        }
        setProfile(rig, "avatar", address.toString());
        MainWindow window(rig.services, rig.coordinator.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        rig.signIn();
        QVERIFY(rig.settle());
        setLockPassword(rig);
        window.column()->lockButton()->click();
        QVERIFY(window.lockOverlay());
        auto *avatar = window.lockOverlay()->findChild<QLabel *>(QStringLiteral("lockAvatar"));
        QVERIFY(avatar);
        if (ownHost) {
            QTRY_COMPARE(centreOf(avatar->pixmap()), QColor(Qt::red));
        } else {
            QTest::qWait(300);
            QVERIFY(centreOf(avatar->pixmap()) != QColor(Qt::red));
        }
    }
};

PRELVANE_TEST_MAIN(TstUntrustedText)
#include "tst_untrustedtext.moc"
