#pragma once

#include <QPushButton>

// One choice of a segmented control. The chosen segment is filled with the palette's
// highlight: a style's own pressed shade is too close to the unpressed one in a dark
// scheme to tell which choice is made.
class SegmentButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SegmentButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
