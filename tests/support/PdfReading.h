#pragma once

#include <QString>
#include <QStringList>

namespace zlv::testing {

// What poppler's tools read from a PDF file (empty when the tool failed).
// The text as a viewer's copy or search gets it, laid out as on the page.
QString pdfText(const QString &file);
// pdffonts' rows, one per font used: name, type, encoding, embedded, subset, Unicode map.
QStringList pdfFontRows(const QString &file);
// pdfinfo's "Pages:".
int pdfPages(const QString &file);

} // namespace zlv::testing
