#pragma once

#include "reports/ReportPipeline.h"

#include <QJsonObject>
#include <QString>

namespace zlv {

// A processed report as one line of text: the three values and the sender's address, or why it
// is not shown; tab-separated, with control characters written as \xNN so the record stays one line.
QString reportRecordText(const ProcessedReport &report);

// A processed report as one JSON object: time, address, shown, and the grid's values with every
// member of the record, or the first field that failed.
QJsonObject reportRecordJson(const ProcessedReport &report, const QString &time);

// Every member of `sdevices` by name: dates as ISO 8601, numbers as numbers.
QJsonObject recordJson(const sdevices &record);

} // namespace zlv
