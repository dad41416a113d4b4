// Draws the prompt panel in the light and the dark scheme and saves PNGs to look at:
// an owed tab, a tab whose folder is missing and a warning status; then the tab
// whose folder is missing, with the footer's folder warning.
//   prompt-screenshots [folder]   (default /tmp/vellin-shots)
#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptPanel.h"
#include "PromptView.h"
#include "TestPalettes.h"
#include "WidgetStyle.h"
#include "X11WindowStacking.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void shoot(const QPalette &palette, const QString &folder, const QString &scheme)
{
    QApplication::setPalette(palette);
    const QString today = dayKey(logicalDayStart(QDateTime::currentDateTime()));
    PromptModel model;
    model.setTabs({
        {u"work"_s, u"Work"_s, today, u"## Done\n- \n"_s, u"## Done\n- Shipped the prompt window\n"_s, true,
         false},
        {u"home"_s, u"Home journal"_s, today, u""_s, u""_s, true, true},
    });
    model.setSelectedID(u"work"_s);
    model.setCanDismiss(false);
    auto *view =
        new PromptView(&model, systemTime, palette.color(QPalette::Base), palette.color(QPalette::Window));
    X11WindowStacking stacking;
    PromptPanel panel(view, stacking);
    panel.orderFront();
    QTest::qWait(100);
    model.showStatus(u"Save failed: Folder not found. Choose it again in Settings (Ctrl+,)."_s, true);
    QTest::qWait(800);
    panel.grab().save(folder + u"/prompt-%1.png"_s.arg(scheme));

    model.setStatus(QString());
    model.setSelectedID(u"home"_s);
    QTest::qWait(100);
    panel.grab().save(folder + u"/prompt-folder-%1.png"_s.arg(scheme));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new WidgetStyle(QStyleFactory::create(u"Fusion"_s)));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/vellin-shots"_s;
    QDir().mkpath(folder);
    shoot(TestPalettes::light(), folder, u"light"_s);
    shoot(TestPalettes::dark(), folder, u"dark"_s);
    return 0;
}
