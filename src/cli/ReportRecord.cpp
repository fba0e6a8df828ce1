#include "cli/ReportRecord.h"

#include "common/Cp1251.h"
#include "present/TextHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zlv {

namespace {

constexpr qint64 kMsPerDay = 86400000;

QString fromSingleByte(const std::string &text) {
    return QString::fromStdU32String(decodeCp1251(text));
}

QString oneLine(const QString &text) {
    QString line;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

// The float as the shortest decimal that reads back as it, so 0.1 * 23 prints 2.3.
double shortest(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc())
        return value;
    *end = '\0';
    return std::strtod(text, nullptr);
}

// The integer part counts days from 30 December 1899, toward zero; the fraction is the time of
// day, also before 1899.
QDateTime oleDateTime(OleDate value) {
    const double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * kMsPerDay);
    ms = std::min(ms, kMsPerDay - 1);
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString isoDateTime(OleDate value) {
    return oleDateTime(value).toString(Qt::ISODate);
}

QJsonArray numbers(const std::array<float, 5> &values) {
    QJsonArray array;
    for (const float value : values)
        array.append(shortest(value));
    return array;
}

} // namespace

QString reportRecordText(const ProcessedReport &report) {
    const QString sender = oneLine(fromSingleByte(report.sender));
    if (report.identity)
        return QStringList{utf8(report.identity->model), utf8(report.identity->version),
                           utf8(report.identity->identifier), sender}
            .join(u'\t');
    const ReportFailure &failure = report.failure;
    return QStringLiteral("not shown\tfield %1 (%2) '%3': %4\t%5")
        .arg(failure.field)
        .arg(utf8(failure.name), oneLine(fromSingleByte(failure.text)), utf8(failure.reason), sender);
}

QJsonObject recordJson(const sdevices &r) {
    QJsonArray seriesTime;
    for (const OleDate time : r.seriesTime)
        seriesTime.append(isoDateTime(time));
    return QJsonObject{
        {QStringLiteral("number"), fromSingleByte(r.number)},
        {QStringLiteral("code"), fromSingleByte(r.code)},
        {QStringLiteral("text"), fromSingleByte(r.text)},
        {QStringLiteral("value1"), shortest(r.value1)},
        {QStringLiteral("value2"), shortest(r.value2)},
        {QStringLiteral("value3"), shortest(r.value3)},
        {QStringLiteral("value4"), shortest(r.value4)},
        {QStringLiteral("reportTime"), isoDateTime(r.reportTime)},
        {QStringLiteral("processedDate"), oleDateTime(r.processedDate).date().toString(Qt::ISODate)},
        {QStringLiteral("processedTime"), oleDateTime(r.processedTime).time().toString(Qt::ISODateWithMs)},
        {QStringLiteral("value5"), shortest(r.value5)},
        {QStringLiteral("value6"), shortest(r.value6)},
        {QStringLiteral("value7"), shortest(r.value7)},
        {QStringLiteral("value8"), shortest(r.value8)},
        {QStringLiteral("byte1"), r.byte1},
        {QStringLiteral("byte2"), r.byte2},
        {QStringLiteral("integer2"), r.integer2},
        {QStringLiteral("integer1"), r.integer1},
        {QStringLiteral("seriesValue1"), numbers(r.seriesValue1)},
        {QStringLiteral("seriesValue2"), numbers(r.seriesValue2)},
        {QStringLiteral("seriesTime"), seriesTime},
        {QStringLiteral("address"), fromSingleByte(r.address)},
    };
}

QJsonObject reportRecordJson(const ProcessedReport &report, const QString &time) {
    QJsonObject record{{QStringLiteral("time"), time},
                       {QStringLiteral("address"), fromSingleByte(report.sender)},
                       {QStringLiteral("shown"), report.identity.has_value()}};
    if (report.identity) {
        record.insert(QStringLiteral("model"), utf8(report.identity->model));
        record.insert(QStringLiteral("version"), utf8(report.identity->version));
        record.insert(QStringLiteral("identifier"), utf8(report.identity->identifier));
        record.insert(QStringLiteral("fields"), recordJson(report.record));
    } else {
        record.insert(QStringLiteral("field"), report.failure.field);
        record.insert(QStringLiteral("name"), utf8(report.failure.name));
        record.insert(QStringLiteral("text"), fromSingleByte(report.failure.text));
        record.insert(QStringLiteral("error"), utf8(report.failure.reason));
    }
    return record;
}

} // namespace zlv
