#include "gui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zlv {

void installRussianTranslations() {
    // Parented to the application, so they live as long as it does.
    // Qt's own texts (qtbase: the widgets' menus and boxes; the umbrella "qt" catalogue would need every
    // module's): the system's on Linux, beside the program where it is shipped with them.
    auto *qt = new QTranslator(QCoreApplication::instance());
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (qt->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(qt);
            break;
        }
    }
    auto *own = new QTranslator(QCoreApplication::instance());
    if (own->load(QStringLiteral(":/i18n/zlv-analyser_ru.qm")))
        QCoreApplication::installTranslator(own);
}

} // namespace zlv
