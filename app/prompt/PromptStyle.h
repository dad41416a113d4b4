#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The prompt's text styles and own colours, in one place so the tab strip, the
// editor area and the footer agree with each other. What it shares with the
// settings window comes from VellinStyle.
namespace PromptStyle {

QFont callout();
QFont caption();
QFont headline();
QFont editor();

QColor primary(const QPalette &palette);
QColor editorText(bool dark);
QColor tabStrip(const QColor &editorColor, bool dark);

} // namespace PromptStyle
