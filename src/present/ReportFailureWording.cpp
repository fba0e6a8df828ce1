/*
 * Words a report field's failure: reason picks a short phrase from the fault and names the date
 * part when a date field is not an integer, and sentence wraps that phrase with the field's index,
 * its name and its shown text.
 */
#include "present/ReportFailureWording.h"

namespace zlv {

QString ReportFailureWording::reason(const ReportFailure &failure) {
    switch (failure.fault) {
    case FieldFault::Empty:
        return tr("empty");
    case FieldFault::NotDecimal:
        return tr("not a decimal number");
    case FieldFault::NotInteger:
        // When reportDatePart gives a part for this field, the phrase names that part in
        // parentheses.
        if (const auto part = reportDatePart(failure.field))
            return tr("not an integer (the %1)").arg(datePartText(*part));
        return tr("not an integer");
    case FieldFault::NotInt32:
        break;
    }
    // NotInt32, and any value outside the enum, end here.
    return tr("not a 32-bit integer");
}

QString ReportFailureWording::sentence(const ReportFailure &failure, const QString &shownText) {
    return tr("field %1 (%2) \"%3\": %4")
        .arg(failure.field)
        .arg(QString::fromStdString(reportFieldName(failure.field)), shownText, reason(failure));
}

QString ReportFailureWording::datePartText(DatePart part) {
    switch (part) {
    case DatePart::Year:
        return tr("year");
    case DatePart::Month:
        return tr("month");
    case DatePart::Day:
        return tr("day");
    case DatePart::Hour:
        return tr("hour");
    case DatePart::Minute:
        return tr("minute");
    case DatePart::Second:
        break;
    }
    return tr("second");
}

} // namespace zlv
