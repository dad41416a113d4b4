// Draws the settings window's panes, a log whose folder is missing, the remove confirmation
// and the About box in the light and the dark scheme, and saves PNGs to look at. It shows
// warning states on purpose, in a temporary home of its own.
//   settings-screenshots [folder]   (default /tmp/vellin-shots)
#include "AboutBox.h"
#include "FakeLoginItem.h"
#include "HelperControl.h"
#include "SettingsFixtures.h"
#include "SettingsModel.h"
#include "SettingsPane.h"
#include "SettingsView.h"
#include "SettingsViewState.h"
#include "TestEnvironment.h"
#include "TestPalettes.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Reports a failed write and returns false without stopping, so that one bad path doesn't cost the
// remaining pictures.
bool save(QWidget &widget, const QString &path)
{
    if (widget.grab().save(path))
        return true;
    std::fprintf(stderr, "settings-screenshots: could not write %s\n", qPrintable(path));
    return false;
}

AppConfig configToShow(const TestEnvironment &environment)
{
    AppConfig config = defaultConfig();
    config.logs.first().folderPath = environment.makeFolder(u"Documents/Journal"_s);
    config.logs.first().templateText = u"## What I did\n\n## What's next\n"_s;
    // No folder is given, so this log shows the state before one is chosen.
    config.logs.append(SettingsFixtures::makeLog(u"Reading"_s));
    // The path is never created, which makes this the log with a missing folder. Its ID, "Gone",
    // is what shootSettings selects later.
    config.logs.append(SettingsFixtures::makeLog(u"Gone"_s, environment.home() + u"/gone"_s));
    return config;
}

bool shootSettings(const TestEnvironment &environment, const QString &folder, const QString &scheme)
{
    // Must be on disk before the model is created, since the model is handed no config of its own.
    saveConfig(configToShow(environment));
    SettingsModel model;
    model.setHelper(HelperControl::State::off);
    SettingsView view(&model, u"1.2.3"_s);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    view.viewState()->setHelperMessage(
        u"Couldn't turn the helper on (Couldn't create the autostart folder). If this keeps happening, log out and back in, then try again."_s);
    view.viewState()->setMessage(u"Another log already uses that folder. Each log needs its own folder."_s);
    bool saved = true;
    for (const SettingsPane pane : allSettingsPanes()) {
        model.setPane(pane);
        // Runs the event loop for a moment so the pane has switched and settled before it is
        // grabbed.
        QTest::qWait(200);
        // The &= operator doesn't short-circuit, so later panes are still drawn after a failed
        // save, and the failure is remembered.
        saved &= save(view, folder + u"/settings-%1-%2.png"_s.arg(settingsPaneTitle(pane).toLower(), scheme));
    }
    view.viewState()->setSelectedID(u"Gone"_s);
    model.setPane(SettingsPane::logs);
    QTest::qWait(200);
    saved &= save(view, folder + u"/settings-logs-missing-%1.png"_s.arg(scheme));
    view.viewState()->setConfirmRemove(true);
    auto *box = view.findChild<QMessageBox *>();
    // The confirmation is a child of the view and may appear a little later, so it is awaited;
    // without it there is nothing to grab.
    if (!box || !QTest::qWaitFor([box] { return box->isVisible(); }))
        return false;
    saved &= save(*box, folder + u"/settings-remove-%1.png"_s.arg(scheme));
    // Closes the box without confirming, before the view that owns it goes away.
    box->reject();
    return saved;
}

bool shootAbout(const QPalette &palette, const QString &folder, const QString &scheme)
{
    AboutBox about(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon), u"0.1.0"_s, u"1"_s);
    about.setPalette(palette);
    about.show();
    // If the window never appears, nothing is saved and the result is false.
    return QTest::qWaitForWindowExposed(&about) && save(about, folder + u"/about-box-%1.png"_s.arg(scheme));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/vellin-shots"_s;
    QDir().mkpath(folder);
    const TestEnvironment environment;
    FakeLoginItem loginItem;
    // Installed before any settings model exists, and declared outside the loop so that it
    // outlives them all.
    HelperControl::install(loginItem);
    bool saved = true;
    for (const auto &[scheme, palette] :
         {std::pair{u"light"_s, TestPalettes::light()}, std::pair{u"dark"_s, TestPalettes::dark()}}) {
        // Set for the whole application before the windows are built, so both start out in the
        // right scheme.
        QApplication::setPalette(palette);
        saved &= shootSettings(environment, folder, scheme);
        saved &= shootAbout(palette, folder, scheme);
    }
    // One failed picture makes the exit code 1, even though the others were still saved.
    return saved ? 0 : 1;
}
