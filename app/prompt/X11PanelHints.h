#pragma once

class QWindow;

// What Qt does not say to an X11 window manager on its own: show the panel on
// every workspace and keep it out of taskbars, pagers and window cycling.
// Does nothing on other platforms.
namespace X11PanelHints {

// Before mapping: the window manager reads these when it takes the window on.
void setBeforeMap(QWindow *window);
// After mapping: a managed window's state changes only through requests to
// the window manager.
void requestAfterMap(QWindow *window);

} // namespace X11PanelHints
