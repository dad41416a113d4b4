/*
 * Builds the pane once from two boxes, one for identity and one for links, and keeps no widget for
 * later updates. The update button calls the model directly. The links box depends on which
 * BuildFacts addresses are filled in and is left out when there are none.
 */
#include "AboutPane.h"

#include "AboutText.h"
#include "BuildFacts.h"
#include "SettingsModel.h"
#include "SettingsStyle.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The label is rich text, so both parts are escaped: an "&" in an address or a title must not be
// read as markup.
QLabel *link(const QString &text, const QString &address)
{
    // Both values go in with one arg call. With two chained calls, a "%20" in the address could be
    // taken for a place marker by the second.
    auto *label = new QLabel(u"<a href=\"%1\">%2</a>"_s.arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    label->setAccessibleDescription(address);
    return label;
}

// The returned layout has no parent yet; the caller's addLayout takes it over, and its widgets get
// a parent once the layout sits in a widget.
QLayout *supportRow(const QString &address)
{
    auto *support = new QLabel(address);
    support->setTextFormat(Qt::PlainText);
    support->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after the interaction flags, because setting those changes the focus policy too.
    // StrongFocus lets Tab reach the address, so it can be copied without a mouse.
    support->setFocusPolicy(Qt::StrongFocus);
    support->setAccessibleName(QCoreApplication::translate("AboutPane", "Support address"));
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new QLabel(QCoreApplication::translate("AboutPane", "Support:")));
    row->addWidget(support);
    row->addStretch();
    return row;
}

} // namespace

AboutPane::AboutPane(SettingsModel *model, const QString &version, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildIdentity(version));
    if (QWidget *links = buildLinks())
        column->addWidget(links);
}

QWidget *AboutPane::buildIdentity(const QString &version)
{
    auto *name = new QLabel(tr("Vellin"));
    name->setFont(SettingsStyle::title3Font(name->font()));
    auto *versionLabel =
        SettingsStyle::caption(tr("Version %1").arg(version), SettingsStyle::Tone::secondary);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *checkForUpdates = new QPushButton(tr("Check for Updates…"));
    // m_model must be set before this runs, which the constructor's initialiser list sees to.
    connect(checkForUpdates, &QPushButton::clicked, m_model, &SettingsModel::runCheckUpdates);

    auto *content = new QVBoxLayout;
    content->setSpacing(4);
    content->addWidget(name);
    content->addWidget(versionLabel);
    content->addSpacing(4);
    content->addWidget(SettingsStyle::note(AboutText::licence()));
    content->addSpacing(6);
    content->addWidget(checkForUpdates, 0, Qt::AlignLeft);
    return SettingsStyle::groupBox(QString(), content);
}

QWidget *AboutPane::buildLinks()
{
    const struct
    {
        QString text;
        QStringView address;
    } links[] = {
        {tr("Homepage"), BuildFacts::homepageUrl},
        {tr("Privacy Policy"), BuildFacts::privacyUrl},
        {tr("Terms of Service"), BuildFacts::termsUrl},
    };
    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    // Rows appear in the order of the array, and an empty address drops its row together with its
    // title.
    for (const auto &each : links) {
        if (!each.address.isEmpty())
            content->addWidget(link(each.text, each.address.toString()), 0, Qt::AlignLeft);
    }
    if (!BuildFacts::supportEmail.isEmpty())
        content->addLayout(supportRow(BuildFacts::supportEmail.toString()));
    // A build that names no address shows no empty box.
    if (content->isEmpty()) {
        // Nothing owns the layout at this point, so it has to be deleted by hand.
        delete content;
        return nullptr;
    }
    return SettingsStyle::groupBox(tr("Links"), content);
}
