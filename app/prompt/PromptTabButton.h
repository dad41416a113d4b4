#pragma once

#include "PromptTab.h"

#include <QAbstractButton>

// One tab of the strip: an optional marker, the log's name (shortened when
// space runs out) and the day, which always stays whole.
class PromptTabButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int tabHeight = 32;
    static constexpr int minimumTabWidth = 70;
    static constexpr int maximumTabWidth = 190;

    explicit PromptTabButton(QWidget *parent = nullptr);

    void setContent(const PromptTab &tab, const QString &dayLabel, bool selected);
    PromptTab tab() const { return m_tab; }
    bool isSelected() const { return m_selected; }
    // The log name as drawn at the current width; ends with "…" when shortened.
    QString drawnName() const;
    QString dayText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int padding = 14;
    static constexpr int spacing = 5;
    static constexpr int dotSize = 6;

    int markerWidth() const;
    int triangleSize() const;
    int nameSpace() const;

    PromptTab m_tab;
    QString m_dayLabel;
    bool m_selected = false;
};
