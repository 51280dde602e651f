// The skin as a service of the program's graph: the kit's controls follow the
// store's current skin at once, and a new graph on the same store starts with it.

#include "app/main/program/ProgramServices.h"
#include "app/uikit/BorderTextField.h"
#include "app/uikit/ControlSkin.h"
#include "app/uikit/CustomButton.h"
#include "core/model/UISkin.h"
#include "core/skins/SkinManager.h"
#include "platform/store/Context.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestGraph.h"

#include <QVBoxLayout>

class TestSkinService : public QObject
{
    Q_OBJECT
private slots:
    void controlsFollowTheCurrentSkin()
    {
        ProgramServices::Parts parts;
        parts.storePath = TestEnv::freshFolders() + QStringLiteral("/data/store.sqlite");
        const QColor purple(0x7e, 0x57, 0xc2);
        {
            TestGraph graph(parts);
            const Services &s = graph.services();
            QVERIFY(s.skins->addSkinToLocal());
            // Nothing chosen yet: the default skin.
            QCOMPARE(s.skin->barColor(), ControlSkin::defaultBarColor());
            CustomButton button(*s.skin, QStringLiteral("确定"));
            BorderTextField field(*s.skin);

            UISkin *chosen = s.store->findFirstByAttribute<UISkin>(QStringLiteral("nameId"), purple.name());
            QVERIFY(chosen);
            QVERIFY(s.skins->resetCurrSkin(chosen));
            QCOMPARE(s.skin->barColor(), purple);
            QCOMPARE(button.lp_bgColor().rgb(), purple.rgb());
            QCOMPARE(field.lp_borderColor(), purple);

            // A window made after the change starts with it.
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            auto *later = new CustomButton(*s.skin, QStringLiteral("保存"), &window);
            auto *laterField = new BorderTextField(*s.skin, &window);
            layout->addWidget(later);
            layout->addWidget(laterField);
            QCOMPARE(later->lp_bgColor().rgb(), purple.rgb());
            QCOMPARE(laterField->lp_borderColor(), purple);
        }
        // After a restart on the same store.
        TestGraph again(parts);
        QCOMPARE(again.services().skin->barColor(), purple);
        QCOMPARE(CustomButton(*again.services().skin).lp_bgColor().rgb(), purple.rgb());
    }
};

PRELVANE_TEST_MAIN(TestSkinService)
#include "tst_skinservice.moc"
