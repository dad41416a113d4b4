/*
 * Looks up the catalogues for the default QLocale and hands them to the application object; the
 * layout direction comes from that same locale.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

QString ownFolder()
{
    return QCoreApplication::applicationDirPath() + u"/../share/vellin/translations"_s;
}

void load(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The application owns an installed translator; one without a matching catalogue is deleted at
    // once.
    if (translator->load(QLocale(), name, u"_"_s, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

namespace Translations {

void install()
{
    load(u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt searches the translator installed last first, so this catalogue wins over Qt's.
    load(u"vellin"_s, ownFolder());
}

void followTextDirection()
{
    QGuiApplication::setLayoutDirection(QLocale().textDirection());
}

} // namespace Translations
