#pragma once

#include <QWidget>

class QLabel;

// A warning symbol before a caption, the symbol as tall as the caption's line, both drawn
// afresh when the scheme or the font changes; the same warning looks the same in each window.
class WarningCaption : public QWidget
{
    Q_OBJECT

public:
    enum class Tone
    {
        orange,
        primary
    };

    WarningCaption(const QString &text, Tone tone, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    const Tone m_tone;
    QLabel *m_symbol;
    QLabel *m_label;
};
