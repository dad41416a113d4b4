#pragma once

#include "VellinStyle.h"

#include <QAbstractButton>

// One sidebar row: a chrome-less button whose whole rectangle reacts, tinted and
// backed by a rounded highlight while its pane is showing.
class SidebarButton : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarButton(const QString &title, VellinStyle::Symbol symbol, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VellinStyle::Symbol m_symbol;
};
