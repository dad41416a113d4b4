/*
 * Builds the whole dialog in its constructor: a picture beside a column of texts, with a Close
 * button below. No widget is kept in a member, because the layouts hand them to the dialog as
 * children and the texts do not change once it is built.
 */
#include "AboutBox.h"

#include "AboutText.h"
#include "SettingsStyle.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *wrapped(QLabel *label)
{
    label->setWordWrap(true);
    // Plain text stops QLabel from guessing at markup, so a "<" in a translation shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutBox::AboutBox(const QIcon &icon, const QString &version, const QString &build, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Vellin"));
    setWindowIcon(icon);

    auto *picture = new QLabel;
    // The picture follows the font: a line height of 16 gives a side of 64.
    const int side = fontMetrics().height() * 4;
    picture->setPixmap(icon.pixmap(side, side));
    picture->setAccessibleName(tr("Vellin icon"));

    auto *name = new QLabel(tr("Vellin"));
    name->setFont(SettingsStyle::title3Font(name->font()));
    auto *versionLabel = SettingsStyle::caption(tr("Version %1 (build %2)").arg(version, build),
                                                SettingsStyle::Tone::secondary);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(name);
    text->addWidget(wrapped(new QLabel(AboutText::summary())));
    text->addWidget(versionLabel);
    text->addSpacing(8);
    text->addWidget(SettingsStyle::note(AboutText::licence()));

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(text, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the button box emits rejected and closing takes the same path
    // as Escape.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(16);
    column->addLayout(row);
    column->addWidget(buttons);
    // Wide enough that the licence sentence takes two or three lines, not a narrow column.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}
