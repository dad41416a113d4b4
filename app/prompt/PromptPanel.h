#pragma once

#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>

class WindowStacking;

// The floating window that carries the prompt: above ordinary windows, on every
// workspace, out of the taskbar, and closed only when the application allows
// it at that moment. What dismissing means is left to whoever owns it.
class PromptPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize initialSize{520, 320};
    static constexpr QSize minPanelSize{420, 260};
    static constexpr int topMargin = 8;

    // `content` fills the panel; the panel takes it over. `stacking` outlives the panel.
    PromptPanel(QWidget *content, WindowStacking &stacking);

    // Asked whenever the user tries to dismiss or close the panel.
    std::function<bool()> canDismiss = [] { return false; };
    // Run instead of closing when a dismissal is allowed.
    std::function<void()> onDismiss = [] {};
    // How a refused Ctrl+W is made audible.
    std::function<void()> beep;

    // Run once after creation: the saved frame, or the top centre of the main
    // screen; from then on every move and resize is saved.
    void restoreFrame();
    void placeTopCentre();
    // Shows the panel above other windows without taking focus from them.
    void orderFront();
    void orderOut();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void dismissOrBeep();
    void saveFrame();

    WindowStacking &stacking;
    QTimer frameSaver;
    bool savesFrame = false;
};
