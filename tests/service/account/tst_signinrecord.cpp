// What an accepted sign-in leaves on this computer: the remembered row, the keychain's password, the keys of
// the account state, and the wipe of the store when another user signs in.

#include "core/model/Classify.h"
#include "core/model/LoginAccount.h"
#include "platform/base/Session.h"
#include "platform/base/UserDefaults.h"
#include "platform/keychain/MemoryKeychainBackend.h"
#include "platform/store/Context.h"
#include "service/account/AccountState.h"
#include "service/account/KeychainTool.h"
#include "service/account/PwdManager.h"
#include "service/account/QuitLoginManager.h"
#include "service/account/SignInKeys.h"
#include "service/account/SignInRecord.h"
#include "tests/support/KeychainWait.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/doubles/FakeUserNotificationCenter.h"

#include <QtTest>

#include <memory>
#include <optional>

namespace {
constexpr qint64 kUser = 1001;

SignInRecord::SignIn signInOf(qint64 userId, const QString &account, const QString &password)
{
    SignInRecord::SignIn s;
    s.userId = userId;
    s.account = account;
    s.accessToken = QStringLiteral("token-new");
    s.userKey = QStringLiteral("key-new");
    s.password = password;
    return s;
}
} // namespace

class TestSignInRecord : public QObject
{
    Q_OBJECT

    StoreFixture m_store;
    Session m_session;
    std::unique_ptr<AccountState> m_account;
    std::unique_ptr<MemoryKeychainBackend> m_keychain;
    std::unique_ptr<KeychainTool> m_items;
    std::unique_ptr<PwdManager> m_passwords;
    std::unique_ptr<QuitLoginManager> m_logout;
    std::unique_ptr<SignInRecord> m_record;

    Context *ctx() const { return m_store.ctx(); }
    UserDefaults &defaults() const { return TestEnv::defaults(); }

    LoginAccount *remember(qint64 userId, const QString &account)
    {
        auto *row = ctx()->create<LoginAccount>();
        row->setUserId(qint32(userId));
        row->setAccount(account);
        return row;
    }

    // Records and waits for the keychain's answer about the password.
    std::optional<bool> recordAndWait(const SignInRecord::SignIn &signIn)
    {
        QObject owner;
        std::optional<bool> kept;
        if (!m_record->record(signIn, &owner, [&kept](bool k) { kept = k; }))
            return std::nullopt;
        if (!QTest::qWaitFor([&kept] { return kept.has_value(); }, 5000))
            return std::nullopt;
        QTest::qWait(20); // the deletion that follows a kept password
        return kept;
    }

    QString password(const QString &account) { return KeychainWait::password(*m_passwords, account); }

private slots:
    void init()
    {
        QVERIFY(m_store.open(QDateTime(QDate(2026, 3, 2), QTime(9, 0))));
        m_account = std::make_unique<AccountState>(defaults());
        m_keychain = std::make_unique<MemoryKeychainBackend>();
        m_items = std::make_unique<KeychainTool>(*m_keychain);
        m_passwords = std::make_unique<PwdManager>(*m_items);
        m_logout = std::make_unique<QuitLoginManager>(m_session, *m_account, *m_store.center(), ctx());
        m_record = std::make_unique<SignInRecord>(ctx(), *m_account, *m_passwords, *m_logout);
    }

    void cleanup()
    {
        m_record.reset();
        m_logout.reset();
        m_passwords.reset();
        m_items.reset();
        m_keychain.reset();
        m_account.reset();
        m_store.close();
    }

    void anotherUsersSignInWipesTheStore_data()
    {
        QTest::addColumn<QString>("storedUserId");
        QTest::addColumn<bool>("wiped");
        QTest::newRow("another user") << "999" << true;
        QTest::newRow("nobody stored") << "" << true;
        QTest::newRow("an unreadable id") << "10o1" << true;
        QTest::newRow("the same user") << QString::number(kUser) << false;
    }
    void anotherUsersSignInWipesTheStore()
    {
        QFETCH(QString, storedUserId);
        QFETCH(bool, wiped);
        if (!storedUserId.isEmpty())
            defaults().setValue(SignInKeys::UserId, storedUserId);
        defaults().setValue(SignInKeys::Version, QStringLiteral("41"));
        defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-old"));
        m_store.category(QStringLiteral("k1"), QStringLiteral("工作"));
        remember(999, QStringLiteral("other"));
        QVERIFY(ctx()->saveAndWait());

        SignInRecord::SignIn signIn = signInOf(kUser, QStringLiteral("tester"), {});
        signIn.autoLogin = {AutoLoginModel::AccountLogin, QStringLiteral("tester"), {}, {}};
        QVERIFY(m_record->record(signIn, nullptr));

        QCOMPARE(ctx()->findAll<Classify>().size(), wiped ? 0 : 1);
        QCOMPARE(defaults().contains(SignInKeys::Version), !wiped);
        // This sign-in's own keys and auto-login record survive the wipe.
        QCOMPARE(defaults().string(SignInKeys::AccessToken), QStringLiteral("token-new"));
        QCOMPARE(defaults().string(SignInKeys::UserKey), QStringLiteral("key-new"));
        QCOMPARE(defaults().string(SignInKeys::UserId), QString::number(kUser));
        QCOMPARE(m_record->autoLoginRecord().value_or(AutoLoginModel{}).account, QStringLiteral("tester"));
        const std::optional<SignInRecord::Remembered> last = m_record->lastUser();
        QVERIFY(last);
        QCOMPARE(last->account, QStringLiteral("tester"));
        QVERIFY(last->autoLogin);
        // The other account stays remembered.
        QCOMPARE(ctx()->findAll<LoginAccount>().size(), 2);
    }

    // The same user signs in under another name of theirs with "记住密码": the row and the saved password
    // move to the new name once the keychain holds it; a keychain that cannot store it changes neither.
    void aNewNameMovesOnlyWhenTheKeychainKeptThePassword_data()
    {
        QTest::addColumn<bool>("keychainStores");
        QTest::newRow("the keychain stores") << true;
        QTest::newRow("a keychain error") << false;
    }
    void aNewNameMovesOnlyWhenTheKeychainKeptThePassword()
    {
        QFETCH(bool, keychainStores);
        defaults().setValue(SignInKeys::UserId, QString::number(kUser));
        remember(kUser, QStringLiteral("tester"));
        QVERIFY(ctx()->saveAndWait());
        QVERIFY(
            KeychainWait::savePassword(*m_passwords, QStringLiteral("secret1"), QStringLiteral("tester")));
        m_keychain->refuseWrites = !keychainStores;

        const std::optional<bool> kept =
            recordAndWait(signInOf(kUser, QStringLiteral("13800000000"), "secret1"));
        QCOMPARE(kept, std::optional<bool>(keychainStores));

        const QList<LoginAccount *> rows = ctx()->findAll<LoginAccount>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->account(),
                 keychainStores ? QStringLiteral("13800000000") : QStringLiteral("tester"));
        QCOMPARE(password(QStringLiteral("tester")), keychainStores ? QString() : QStringLiteral("secret1"));
        QCOMPARE(password(QStringLiteral("13800000000")),
                 keychainStores ? QStringLiteral("secret1") : QString());
        // Signed in either way.
        QCOMPARE(defaults().string(SignInKeys::AccessToken), QStringLiteral("token-new"));
    }

    // The login window that asked is gone before the keychain answers (it closes as the main window opens):
    // the rename still happens, and nobody is told.
    void aNewNameMovesAfterTheAskerIsGone()
    {
        defaults().setValue(SignInKeys::UserId, QString::number(kUser));
        remember(kUser, QStringLiteral("tester"));
        QVERIFY(ctx()->saveAndWait());
        QVERIFY(
            KeychainWait::savePassword(*m_passwords, QStringLiteral("secret1"), QStringLiteral("tester")));

        bool told = false;
        {
            QObject asker;
            QVERIFY(m_record->record(signInOf(kUser, QStringLiteral("13800000000"), "secret1"), &asker,
                                     [&told](bool) { told = true; }));
        }
        QTRY_COMPARE(ctx()->findAll<LoginAccount>().first()->account(), QStringLiteral("13800000000"));
        QTRY_COMPARE(password(QStringLiteral("tester")), QString());
        QCOMPARE(password(QStringLiteral("13800000000")), QStringLiteral("secret1"));
        QVERIFY(!told);
    }

    // Without a password to keep, the new name takes the row at once and the old name's password goes.
    void aNewNameWithoutAPasswordToKeep()
    {
        defaults().setValue(SignInKeys::UserId, QString::number(kUser));
        remember(kUser, QStringLiteral("tester"));
        QVERIFY(ctx()->saveAndWait());
        QVERIFY(
            KeychainWait::savePassword(*m_passwords, QStringLiteral("secret1"), QStringLiteral("tester")));

        QVERIFY(m_record->record(signInOf(kUser, QStringLiteral("13800000000"), {}), nullptr));
        QCOMPARE(ctx()->findAll<LoginAccount>().first()->account(), QStringLiteral("13800000000"));
        QCOMPARE(password(QStringLiteral("tester")), QString());
    }
};

PRELVANE_TEST_MAIN(TestSignInRecord)

#include "tst_signinrecord.moc"
