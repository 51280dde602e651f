// The plugin folder: the first file of the plugin's name that its owner takes,
// looked for once; the installed place is lib/prelvane beside the program's
// folder.

#include "platform/base/PluginFolder.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

const QString Name = QStringLiteral("libplugin.so");

} // namespace

class TstPluginFolder : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }

    // Folders "a", "b", "c"; `present` lists those that hold the file and
    // `refused` those whose file the owner cannot take.
    void takesTheFirstFileItCan_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QString>("error");

        QTest::newRow("first folder")
            << QStringList{"a", "b"} << QStringList{} << "a" << QStringList{"a"} << QString();
        QTest::newRow("missing in the first")
            << QStringList{"b", "c"} << QStringList{} << "b" << QStringList{"b"} << QString();
        QTest::newRow("first refused")
            << QStringList{"a", "c"} << QStringList{"a"} << "c" << QStringList{"a", "c"} << QString();
        QTest::newRow("every one refused") << QStringList{"a", "b"} << QStringList{"a", "b"} << QString()
                                           << QStringList{"a", "b"} << "cannot take b";
        QTest::newRow("nowhere") << QStringList{} << QStringList{} << QString() << QStringList{}
                                 << "no libplugin.so in";
    }
    void takesTheFirstFileItCan()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, refused);
        QFETCH(QString, taken);
        QFETCH(QStringList, tried);
        QFETCH(QString, error);
        QStringList folders;
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            folders << folder(name);
            if (present.contains(name))
                QVERIFY(touch(folder(name) + '/' + Name));
        }

        PluginFolder plugin(Name, folders);
        QStringList seen;
        const QString path = plugin.find([&](const QString &file, QString &why) {
            const QString name = QFileInfo(file).dir().dirName();
            seen << name;
            if (refused.contains(name)) {
                why = "cannot take " + name;
                return false;
            }
            return true;
        });

        QCOMPARE(seen, tried);
        QCOMPARE(path, taken.isEmpty() ? QString() : folder(taken) + '/' + Name);
        QCOMPARE(plugin.path(), path);
        QVERIFY(plugin.looked());
        if (error.isEmpty()) {
            QVERIFY(plugin.error().isEmpty());
        } else {
            QVERIFY2(plugin.error().startsWith(error), qPrintable(plugin.error()));
            if (present.isEmpty())
                QVERIFY(plugin.error().contains(folders.last()));
        }
    }

    // Found or not, the first answer stays for the owner's life: a plugin put in
    // place later, or a second call, starts no new look.
    void looksOnce_data()
    {
        QTest::addColumn<bool>("presentAtFirst");
        QTest::newRow("found") << true;
        QTest::newRow("missing") << false;
    }
    void looksOnce()
    {
        QFETCH(bool, presentAtFirst);
        const QString file = folder("a") + '/' + Name;
        if (presentAtFirst)
            QVERIFY(touch(file));
        PluginFolder plugin(Name, {folder("a")});
        int takes = 0;
        const auto take = [&](const QString &, QString &) {
            ++takes;
            return true;
        };
        const QString first = plugin.find(take);
        if (!presentAtFirst)
            QVERIFY(touch(file));
        QCOMPARE(plugin.find(take), first);
        QCOMPARE(first.isEmpty(), !presentAtFirst);
        QCOMPARE(takes, presentAtFirst ? 1 : 0);
    }

    // Installed, the plugins are in lib/prelvane beside the program's folder; the
    // build's folder comes after it.
    void installedPlaceIsBesideTheProgram()
    {
        const QStringList folders = PluginFolder::defaultFolders();
        QCOMPARE(folders.size(), 2);
        QCOMPARE(QDir::cleanPath(folders.first()), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                                   QStringLiteral("/../lib/prelvane")));
        QVERIFY(folders.last().endsWith(QStringLiteral("/plugins")));
    }

private:
    QString folder(const QString &name) const { return m_root + QStringLiteral("/plugins/") + name; }
    static bool touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }

    QString m_root;
};

PRELVANE_TEST_CORE_MAIN(TstPluginFolder)
#include "tst_pluginfolder.moc"
