// Draws the prompt panel in the light and the dark scheme, with an owed tab, a
// tab whose folder is missing and a warning status, and saves PNGs to look at:
//   prompt-screenshots [folder]   (default /tmp/vellin-shots)
#include "LogicalDay.h"
#include "PromptModel.h"
#include "PromptPanel.h"
#include "PromptView.h"
#include "X11WindowStacking.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x6f, 0xd6));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

void shoot(const QPalette &palette, const QString &path)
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
    auto *view = new PromptView(&model, palette.color(QPalette::Base), palette.color(QPalette::Window));
    X11WindowStacking stacking;
    PromptPanel panel(view, stacking);
    panel.orderFront();
    QTest::qWait(100);
    model.showStatus(u"Save failed: Folder not found. Choose it again in Settings (Ctrl+,)."_s, true);
    QTest::qWait(800);
    panel.grab().save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/vellin-shots"_s;
    QDir().mkpath(folder);
    const QPalette light = QApplication::style()->standardPalette();
    shoot(light, folder + u"/prompt-light.png"_s);
    shoot(darkPalette(), folder + u"/prompt-dark.png"_s);
    return 0;
}
