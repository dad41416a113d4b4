#include "AppMenu.h"

#include "Identifiers.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Drawn when the desktop's icon theme has no Vellin icon: a page with a pen's stroke.
QIcon drawnIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xee, 0xee, 0xee), 5));
    painter.setBrush(QColor(0x3a, 0x3a, 0x3c));
    painter.drawRoundedRect(QRectF(10, 6, 44, 52), 6, 6);
    painter.setPen(QPen(QColor(0xff, 0x9f, 0x0a), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 40), QPointF(44, 18));
    return QIcon(pixmap);
}

// An orange dot in the lower right corner, ringed in dark so it shows on any panel.
QIcon withOwedEmblem(const QIcon &icon)
{
    QIcon marked;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = icon.pixmap(size, size);
        const qreal side = pixmap.deviceIndependentSize().width();
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal diameter = side * 0.5;
        const qreal ring = std::max(1.0, side / 16);
        painter.setPen(QPen(QColor(0x1c, 0x1c, 0x1e), ring));
        painter.setBrush(QColor(0xff, 0x9f, 0x0a));
        painter.drawEllipse(QRectF(side - diameter, side - diameter, diameter, diameter)
                                .adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

// The monochrome icon for the panel, under the same proviso as the full-colour one.
QIcon plainTrayIcon()
{
    const QIcon themed = QIcon::fromTheme(Identifiers::desktopId + u"-symbolic"_s);
    return themed.pixmap(64, 64).isNull() ? drawnIcon() : themed;
}

QString owedToolTip(const QStringList &logNames)
{
    if (logNames.isEmpty())
        return QCoreApplication::translate("AppMenu", "Vellin");
    //: %1 lists the logs' names.
    return (logNames.size() == 1 ? QCoreApplication::translate("AppMenu", "Vellin: an entry is owed in %1")
                                 : QCoreApplication::translate("AppMenu", "Vellin: entries are owed in %1"))
        .arg(QLocale().createSeparatedList(logNames));
}

} // namespace

QIcon AppMenu::appIcon()
{
    const QIcon themed = QIcon::fromTheme(Identifiers::desktopId);
    // A theme can list the scalable icon where no SVG reader is installed to draw it.
    return themed.pixmap(64, 64).isNull() ? drawnIcon() : themed;
}

AppMenu::AppMenu()
    : m_menu(new QMenu), m_plainTrayIcon(plainTrayIcon()),
      m_trayIcon(new QSystemTrayIcon(m_plainTrayIcon, this))
{
    m_aboutAction = m_menu->addAction(tr("About Vellin"));
    m_checkForUpdatesAction = m_menu->addAction(tr("Check for Updates…"));
    m_menu->addSeparator();
    m_settingsAction = m_menu->addAction(tr("Settings…"));
    m_menu->addSeparator();
    m_quitAction = m_menu->addAction(tr("Quit Vellin"));
    m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction *action : {m_settingsAction, m_quitAction})
        action->setShortcutContext(Qt::WindowShortcut);
    m_trayIcon->setToolTip(owedToolTip({}));
    m_trayIcon->setContextMenu(m_menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT opened();
    });
    m_trayIcon->show();
}

AppMenu::~AppMenu()
{
    delete m_menu;
}

void AppMenu::showOwed(const QStringList &logNames)
{
    // Redrawn only on a change, as the watchdog asks every two seconds.
    if (logNames == m_owedLogNames)
        return;
    m_owedLogNames = logNames;
    m_trayIcon->setIcon(logNames.isEmpty() ? m_plainTrayIcon : withOwedEmblem(m_plainTrayIcon));
    m_trayIcon->setToolTip(owedToolTip(logNames));
}

void AppMenu::addShortcutsTo(QWidget *window)
{
    window->addAction(m_settingsAction);
    window->addAction(m_quitAction);
}
