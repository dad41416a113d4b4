#pragma once

#include <QDialog>

class QIcon;

// The tray menu's About window: the icon, what Vellin is, its version and build, and its licence.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    AboutBox(const QIcon &icon, const QString &version, const QString &build, QWidget *parent = nullptr);
};
