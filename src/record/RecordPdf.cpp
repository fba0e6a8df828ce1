#include "record/RecordPdf.h"

#include "common/InstrumentFamily.h"
#include "present/FamilySoftwareTexts.h"
#include "present/ProgramVersion.h"
#include "record/RecordHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace zlv {

namespace {

constexpr int kResolution = 300;
// Points; a page of long values is laid out smaller, down to the last.
constexpr int kFontSizes[] = {10, 9, 8, 7};

// Liberation Sans on Linux (a dependency of the package), Arial on Windows: the same widths, both
// with Cyrillic, both embeddable.
QFont recordFont(int points) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(points);
    return font;
}

// In the window's language where it has one: the window shows it too.
QString failure(const QString &path, const QString &reason) {
    return QCoreApplication::translate("zlv::RecordPdf", "the record %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString writeRecordPdf(const JournalEntry &entry, const QString &path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setTitle(recordTitle(entry));
        writer.setCreator(programNameAndVersion());

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(writer.pageLayout().paintRectPixels(kResolution).size());
        document.setHtml(recordHtml(entry, readFamilySoftwareTexts(familyOfModel(entry.model))));
        for (const int points : kFontSizes) {
            document.setDefaultFont(recordFont(points));
            if (document.pageCount() == 1)
                break;
        }
        QPainter painter;
        if (!painter.begin(&writer))
            return failure(path, file.errorString());
        document.drawContents(&painter, QRectF(QPointF(0, 0), document.pageSize()));
        painter.end();
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}

} // namespace zlv
