/*
 * Runs poppler's command-line tools, at paths fixed at build time through the ZLV_PDF macros, on a
 * PDF and returns their output for assertions. A tool that fails or times out records a non-fatal
 * gtest failure with its stderr and yields empty output. Each reader turns that into its own empty
 * or -1 result.
 */
#include "support/PdfReading.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zlv::testing {

namespace {

QString toolOutput(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A 30-second bound; a timeout and a nonzero exit both count as failure.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString &file) {
    // The trailing "-" sends the text to standard output instead of a file.
    return toolOutput(QStringLiteral(ZLV_PDFTOTEXT), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                      QStringLiteral("UTF-8"), file, QStringLiteral("-")});
}

QStringList pdfFontRows(const QString &file) {
    // Two header lines, then a row per font.
    return toolOutput(QStringLiteral(ZLV_PDFFONTS), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

int pdfPages(const QString &file) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(toolOutput(QStringLiteral(ZLV_PDFINFO), {file}));
    // -1 when pdfinfo failed or printed no Pages line.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

} // namespace zlv::testing
