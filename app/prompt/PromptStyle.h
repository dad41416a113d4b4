#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

// The prompt's text styles, colours and symbols, in one place so the tab
// strip, the editor area and the footer agree with each other.
namespace PromptStyle {

// Qt 6.4 has no colour-scheme query; the window colour tells light from dark.
bool isDark(const QPalette &palette);

QFont callout();
QFont caption();
QFont caption2();
QFont headline();
QFont editor();

QColor primary(const QPalette &palette);
QColor secondary(const QPalette &palette);
QColor orange(const QPalette &palette);
QColor editorText(bool dark);
QColor tabStrip(const QColor &editorColor, bool dark);

// Drawn rather than taken from an icon theme, which many desktops lack.
QPixmap warningTriangle(int size, const QColor &color, qreal devicePixelRatio);
QIcon gear(int size, const QColor &color);

} // namespace PromptStyle
