#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QGroupBox;
class QLabel;
class QLayout;
class QWidget;

// The colours and text styles the settings window names by role, derived from the
// palette so they follow a light or dark scheme. What it shares with the prompt comes
// from VellinStyle.
class SettingsStyle
{
public:
    enum class Tone
    {
        primary,
        secondary,
        red,
        orange
    };
    static QColor color(Tone tone, const QPalette &palette);
    static QColor sidebarColor(const QPalette &palette);

    static QFont title2Font(QFont font);
    static QFont title3Font(QFont font);

    // A label in a role's colour; the role is remembered so restyle() can follow a
    // palette change.
    static QLabel *label(const QString &text, Tone tone, QWidget *parent = nullptr);
    // A wrapping caption-size note in the secondary colour.
    static QLabel *note(const QString &text, QWidget *parent = nullptr);
    static QLabel *caption(const QString &text, Tone tone, QWidget *parent = nullptr);
    static void setTone(QLabel *label, Tone tone);
    // A group box whose content is padded 6 points on every side.
    static QGroupBox *groupBox(const QString &title, QLayout *content);
    static void restyle(QWidget *root);
};
