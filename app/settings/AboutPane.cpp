#include "AboutPane.h"

#include "SettingsModel.h"
#include "SettingsStyle.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *link(const QString &text, const QString &address)
{
    auto *label = new QLabel(u"<a href=\"%1\">%2</a>"_s.arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    label->setAccessibleDescription(address);
    return label;
}

} // namespace

AboutPane::AboutPane(SettingsModel *model, const QString &version, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildIdentity(version));
    column->addWidget(buildLinks());
}

QWidget *AboutPane::buildIdentity(const QString &version)
{
    auto *name = new QLabel(u"Vellin"_s);
    name->setFont(SettingsStyle::title3Font(name->font()));
    auto *versionLabel = SettingsStyle::caption(u"Version "_s + version, SettingsStyle::Tone::secondary);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *checkForUpdates = new QPushButton(u"Check for Updates…"_s);
    connect(checkForUpdates, &QPushButton::clicked, m_model, &SettingsModel::runCheckUpdates);

    auto *content = new QVBoxLayout;
    content->setSpacing(4);
    content->addWidget(name);
    content->addWidget(versionLabel);
    content->addSpacing(6);
    content->addWidget(checkForUpdates, 0, Qt::AlignLeft);
    return SettingsStyle::groupBox(QString(), content);
}

QWidget *AboutPane::buildLinks()
{
    auto *support = new QLabel(QStringLiteral(VELLIN_SUPPORT_EMAIL));
    support->setTextFormat(Qt::PlainText);
    support->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    support->setFocusPolicy(Qt::StrongFocus);
    support->setAccessibleName(u"Support address"_s);
    auto *supportRow = new QHBoxLayout;
    supportRow->setSpacing(6);
    supportRow->addWidget(new QLabel(u"Support:"_s));
    supportRow->addWidget(support);
    supportRow->addStretch();

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(link(u"Homepage"_s, QStringLiteral(VELLIN_HOMEPAGE_URL)), 0, Qt::AlignLeft);
    content->addWidget(link(u"Privacy Policy"_s, QStringLiteral(VELLIN_PRIVACY_URL)), 0, Qt::AlignLeft);
    content->addWidget(link(u"Terms of Service"_s, QStringLiteral(VELLIN_TERMS_URL)), 0, Qt::AlignLeft);
    content->addLayout(supportRow);
    return SettingsStyle::groupBox(u"Links"_s, content);
}
