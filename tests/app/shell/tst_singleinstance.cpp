// One running program per profile: a later start reaches the first over the
// profile's local socket, which comes to the front or only answers; a socket a
// crash left behind does not keep a new start from listening.

#include "app/shell/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QString m_folder;

    // A socket file nobody listens on, as a start that crashed leaves it.
    static bool leaveDeadSocket(const QString &path)
    {
        const QByteArray native = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(native.size()) >= sizeof address.sun_path)
            return false;
        memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound && QFileInfo::exists(path);
    }

private slots:
    void init() { m_folder = TestEnv::freshFolders(); }

    void aLaterStartReachesTheFirst_data()
    {
        QTest::addColumn<bool>("bringToFront");
        QTest::newRow("a second start") << true;
        QTest::newRow("a second start at login") << false;
    }
    void aLaterStartReachesTheFirst()
    {
        QFETCH(bool, bringToFront);
        const QString name = m_folder + QStringLiteral("/instance");
        QVERIFY(!SingleInstance::forwardToRunningInstance(name, bringToFront)); // nobody runs yet

        SingleInstance first;
        QSignalSpy front(&first, &SingleInstance::frontRequested);
        QVERIFY(first.listen(name));
        QVERIFY(SingleInstance::forwardToRunningInstance(name, bringToFront));
        if (bringToFront) {
            QTRY_COMPARE(front.count(), 1);
        } else {
            QTest::qWait(100);
            QCOMPARE(front.count(), 0);
        }
        // It keeps listening for the starts after that.
        QVERIFY(SingleInstance::forwardToRunningInstance(name));
        QTRY_COMPARE(front.count(), bringToFront ? 2 : 1);
    }

    void aSocketLeftByACrashIsTakenOver()
    {
        const QString name = m_folder + QStringLiteral("/crashed");
        QVERIFY(leaveDeadSocket(name));
        QVERIFY(!SingleInstance::forwardToRunningInstance(name)); // nobody answers there

        SingleInstance next;
        QSignalSpy front(&next, &SingleInstance::frontRequested);
        QVERIFY(next.listen(name));
        QVERIFY(SingleInstance::forwardToRunningInstance(name));
        QTRY_COMPARE(front.count(), 1);
    }

    void aSocketThatCannotBeMadeIsSaid()
    {
        SingleInstance instance;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^single instance: cannot listen")));
        QVERIFY(!instance.listen(m_folder + QStringLiteral("/no-such-folder/instance")));
    }

    // The demo profile runs beside the user's own: each profile has its socket, the same at every start.
    void eachProfileHasASocketOfItsOwn()
    {
        const QString first = SingleInstance::socketName();
        QCOMPARE(SingleInstance::socketName(), first);
        QVERIFY(first.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/prelvane-")));
        TestEnv::freshFolders();
        QVERIFY(SingleInstance::socketName() != first);
    }
};

PRELVANE_TEST_CORE_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
