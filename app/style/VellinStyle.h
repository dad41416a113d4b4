#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

class QWidget;

// What both windows must agree on, so that the same warning looks the same in each:
// how light is told from dark, the named colours and the symbols.
class VellinStyle
{
public:
    // Drawn rather than taken from an icon theme, which many desktops lack.
    enum class Symbol
    {
        gear,
        document,
        info,
        warning
    };

    // Qt 6.4 has no colour-scheme query; the window colour tells light from dark.
    static bool isDark(const QPalette &palette);
    // `over` laid on `base` at `amount`: 0 gives base, 1 gives over.
    static QColor mix(const QColor &base, const QColor &over, qreal amount);
    static QColor orange(const QPalette &palette);
    // Notes and dates: translucent, so it keeps 4.5:1 on any of the window's own backgrounds.
    static QColor secondaryText(const QPalette &palette);
    // The edge of a control that must be found at 3:1 on the window or a group box.
    static QColor controlOutline(const QPalette &palette);
    static QFont captionFont(QFont font);
    static void fillBackground(QWidget *widget, const QColor &color);

    // A size × size symbol, sharp at the given device pixel ratio.
    static QPixmap symbolPixmap(Symbol symbol, int size, const QColor &color, qreal devicePixelRatio);
    // Drawn large enough to be scaled down to any size a widget asks for.
    static QIcon symbolIcon(Symbol symbol, const QColor &color);
};
