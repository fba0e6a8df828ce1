#pragma once

#include "reports/ReportFields.h"

#include <QCoreApplication>
#include <QString>

namespace zlv {

// The words for why a report was not shown, said once for both faces: English in the code, Russian
// from the window's catalogue.
class ReportFailureWording {
    Q_DECLARE_TR_FUNCTIONS(zlv::ReportFailureWording)
public:
    // Why the field failed, in a few words: "empty", "not a decimal number", "not an integer (the
    // month)", ...
    static QString reason(const ReportFailure &failure);
    // The field's index and member, its text as the face shows it, and why:
    // field 5 (value3) "x": not a decimal number.
    static QString sentence(const ReportFailure &failure, const QString &shownText);

private:
    static QString datePartText(DatePart part);
};

} // namespace zlv
