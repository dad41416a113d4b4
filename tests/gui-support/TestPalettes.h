#pragma once

#include <QPalette>

// The light and the dark scheme the window tests and screenshots draw in, the same on
// every machine whatever its desktop's theme.
namespace TestPalettes {

// The Fusion style's own palette; the caller sets the Fusion style.
QPalette light();
QPalette dark();

} // namespace TestPalettes
