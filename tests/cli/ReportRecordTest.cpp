/*
 * Holds the hand-written record writers of the cli to what Qt produced, value by value. Dates and
 * times from day numbers are compared with QtDateTime, which rebuilds them with QDate and QTime.
 * Floats are compared with qtJsonNumber, and escaped strings with qtJsonString. The ReportRecord
 * fixture feeds built reports and a sender address through a ReportProcessor whose clock is fixed.
 * It renders the resulting ProcessedReport as a JSON or a text line. Each JSON line must also come
 * back unchanged when Qt parses it and writes it again.
 */
#include "cli/ReportRecord.h"
#include "cli/JsonText.h"
#include "cli/JsonTime.h"
#include "common/Cp1251.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// The records are written without Qt's JSON or date-times, for speed; these tests hold them to
// what Qt wrote before, value by value.
namespace zlv::testing {
namespace {

// How the records wrote a date-time before: Qt's calendar from 30 December 1899 and its ISO text
// (empty outside the years 1 to 9999).
struct QtDateTime {
    // The calendar day from the whole part of the value.
    QDate date;
    QTime time;

    // The whole part is truncated toward zero, and the fraction's absolute value is rounded to
    // milliseconds and capped at 86399999. For -1.25 the day is -1, giving 1899-12-29, and the
    // fraction 0.25 is 21600000 ms, giving 06:00:00.
    explicit QtDateTime(OleDate value) {
        const double days = std::trunc(value);
        const qint64 ms = std::min<qint64>(std::llround(std::fabs(value - days) * 86400000), 86400000 - 1);
        date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
        time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    }
    std::string dateTime() const {
        const QString day = date.toString(Qt::ISODate);
        // An invalid QDate gives empty text, so values outside the years 1 to 9999 produce an
        // empty string, not a lone time.
        return (day.isEmpty() ? day : day + u'T' + time.toString(Qt::ISODate)).toStdString();
    }
};

// The three wrappers let each append function be compared as a whole string.
std::string isoDateTime(OleDate value) {
    std::string text;
    appendIsoDateTime(text, value);
    return text;
}
std::string isoDate(OleDate value) {
    std::string text;
    appendIsoDate(text, value);
    return text;
}
std::string isoTime(OleDate value) {
    std::string text;
    appendIsoTime(text, value);
    return text;
}

// A date-time as a day count plus the time of day as a fraction of a day.
OleDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return oleDate(year, month, day) + oleTimeOfDay(hour, minute, second, ms);
}

TEST(RecordDates, AreWrittenAsQtWroteThemOnATableOfDates) {
    struct Case {
        OleDate value;
        std::string dateTime;
        std::string time;
    };
    // One millisecond as a fraction of a day.
    constexpr double kMs = 1.0 / 86400000;
    for (const Case &c : {
             Case{0, "1899-12-30T00:00:00", "00:00:00.000"}, // the epoch, and a date-time never set
             Case{1, "1899-12-31T00:00:00", "00:00:00.000"},
             Case{2, "1900-01-01T00:00:00", "00:00:00.000"},
             Case{at(1900, 3, 1), "1900-03-01T00:00:00", "00:00:00.000"}, // 1900 is no leap year
             Case{at(1900, 2, 28, 23, 59, 59), "1900-02-28T23:59:59", "23:59:59.000"},
             Case{at(2000, 2, 29, 12), "2000-02-29T12:00:00", "12:00:00.000"}, // 2000 is one
             Case{at(2024, 2, 29, 10, 30), "2024-02-29T10:30:00", "10:30:00.000"},
             Case{at(2100, 3, 1), "2100-03-01T00:00:00", "00:00:00.000"},
             Case{at(2024, 5, 17, 10, 30), "2024-05-17T10:30:00", "10:30:00.000"},
             // Local times as sent: no time zone shifts one in a daylight-saving gap.
             Case{at(2024, 3, 31, 2, 30), "2024-03-31T02:30:00", "02:30:00.000"},
             Case{at(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59", "23:59:59.000"},
             Case{at(1, 1, 1), "0001-01-01T00:00:00", "00:00:00.000"},
             // Before 1899 the days count toward zero and the fraction still forward from midnight.
             Case{-0.25, "1899-12-30T06:00:00", "06:00:00.000"},
             Case{-1.25, "1899-12-29T06:00:00", "06:00:00.000"},
             Case{at(1899, 12, 29) - oleTimeOfDay(18, 0, 0, 0), "1899-12-29T18:00:00", "18:00:00.000"},
             // The fraction is rounded to the millisecond; the date-time drops the milliseconds.
             Case{45000 + 1500 * kMs, "2023-03-15T00:00:01", "00:00:01.500"},
             Case{45000 + 0.4 * kMs, "2023-03-15T00:00:00", "00:00:00.000"},
             Case{45000 + 999.6 * kMs, "2023-03-15T00:00:01", "00:00:01.000"},
             // Rounded up to midnight, it stays the last millisecond of its own day.
             Case{45000 + (86400000 - 0.2) * kMs, "2023-03-15T23:59:59", "23:59:59.999"},
         }) {
        SCOPED_TRACE(c.dateTime);
        EXPECT_EQ(isoDateTime(c.value), c.dateTime);
        EXPECT_EQ(isoDate(c.value), c.dateTime.substr(0, 10));
        EXPECT_EQ(isoTime(c.value), c.time);
        const QtDateTime qt(c.value);
        EXPECT_EQ(isoDateTime(c.value), qt.dateTime());
        EXPECT_EQ(isoTime(c.value), qt.time.toString(Qt::ISODateWithMs).toStdString());
    }
}

// The first value is 0.99 of a day below year 1's first day. Truncation toward zero still puts it
// on that day, at 23:45:36. Every 97.318712345-day step then lands on a different time of day.
TEST(RecordDates, AreWrittenAsQtWroteThemAcrossTheYearsOneTo9999) {
    // Steps that are no whole number of days, so every time of day and every day of the month comes.
    for (OleDate value = at(1, 1, 1) - 0.99; value < at(9999, 12, 31, 23, 59, 59); value += 97.318712345) {
        const QtDateTime qt(value);
        ASSERT_EQ(isoDateTime(value), qt.dateTime()) << value;
        ASSERT_EQ(isoDate(value), qt.date.toString(Qt::ISODate).toStdString()) << value;
        ASSERT_EQ(isoTime(value), qt.time.toString(Qt::ISODateWithMs).toStdString()) << value;
    }
}

TEST(RecordDates, OutsideTheFourDigitYearsWriteNothingAsQtDid) {
    // One day outside either end of the range, and values far beyond it, give an empty date-time
    // and an empty date.
    for (const OleDate value : {at(1, 1, 1) - 1, at(9999, 12, 31) + 1, -1e9, 1e9}) {
        EXPECT_EQ(isoDateTime(value), QtDateTime(value).dateTime()) << value;
        EXPECT_EQ(isoDateTime(value), "") << value;
        EXPECT_EQ(isoDate(value), "") << value;
    }
    // NaN and infinity give empty text for both the date-time and the time.
    for (const OleDate value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(isoDateTime(value), "");
        EXPECT_EQ(isoTime(value), "");
    }
}

// How the records wrote a float before: the shortest decimal that reads back as the float, as a
// double in Qt's JSON.
std::string qtJsonNumber(float value) {
    // The float's shortest decimal is widened to a double through strtod and written by Qt's JSON.
    // One byte of the buffer is kept for the terminator.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    const QByteArray json = QJsonDocument(QJsonArray{std::strtod(text, nullptr)}).toJson(QJsonDocument::Compact);
    // The text between the brackets of the one-element array.
    return json.mid(1, json.size() - 2).toStdString();
}

std::string jsonNumber(float value) {
    std::string text;
    appendJsonNumber(text, value);
    return text;
}

TEST(RecordNumbers, AreWrittenAsQtWroteThem) {
    std::vector<float> values{0.0f,
                              -0.0f,
                              23.5f,
                              -0.7f,
                              0.1f,
                              0.001f,
                              1e-4f,
                              1e8f,
                              1.5e10f,
                              123456789.0f,
                              2147483647.0f,
                              0x1p53f,
                              std::nextafter(0x1p53f, 1e30f),
                              1e16f,
                              3.4e38f,
                              1e-45f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    // What the reports give: tenths and whole numbers of 32-bit integers.
    for (std::int64_t i = std::numeric_limits<std::int32_t>::min(); i <= std::numeric_limits<std::int32_t>::max();
         i += 104729) {
        // Tenths of 32-bit integers, and the integers themselves, both rounded to float.
        values.push_back(static_cast<float>(static_cast<double>(i) * 0.1));
        values.push_back(static_cast<float>(i));
    }
    // Any float at all, NaNs included.
    std::mt19937 random(25);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t bits = random();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    for (const float value : values)
        ASSERT_EQ(jsonNumber(value), qtJsonNumber(value)) << qtJsonNumber(value);
    // Above 2^53 and in the exponent range, whole numbers are still written without exponent or
    // fraction.
    EXPECT_EQ(jsonNumber(1e8f), "100000000") << "a whole number is an integer";
    EXPECT_EQ(jsonNumber(0.1f), "0.1");
}

// Tenths are written straight from the integer: every one that a float below 2^19 can be.
TEST(RecordNumbers, EveryTenthIsItsShortestDecimal) {
    // ±5242880 tenths is ±524288.0, which is 2^19.
    for (std::int64_t tenths = -5242880; tenths <= 5242880; ++tenths) {
        const auto value = static_cast<float>(static_cast<double>(tenths) / 10);
        // Zero is skipped; the other test covers 0 and -0.
        if (value == 0)
            continue;
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        const std::string_view shortest(text, static_cast<std::size_t>(written.ptr - text));
        // What is shorter as an exponent is a whole number, which Qt writes as an integer (above).
        if (shortest.find('e') == std::string_view::npos) {
            ASSERT_EQ(jsonNumber(value), shortest) << tenths;
        }
    }
    // Whole numbers and the edges of the range, checked against Qt.
    for (const float value : {1e5f, 2e5f, -5e5f, 100000.1f, 524287.9f, -0.7f, 0.1f})
        EXPECT_EQ(jsonNumber(value), qtJsonNumber(value));
}

// A QString escaped by Qt's JSON, without the array's brackets.
std::string qtJsonString(const QString &text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2).toStdString();
}

TEST(RecordStrings, AreEscapedAsQtEscapedThem) {
    // All 256 byte values, read as Windows-1251 on Qt's side, must escape the same way the
    // single-byte writer does.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    std::string singleByte;
    appendJsonSingleByteString(singleByte, everyByte);
    EXPECT_EQ(singleByte, qtJsonString(QString::fromStdU32String(decodeCp1251(everyByte))));

    const std::string utf8 = "ЗЛВ-РДС(25) \"a\\b\"/\b\f\n\r\t\x01\x1f\x7f end";
    std::string json;
    appendJsonString(json, utf8);
    EXPECT_EQ(json, qtJsonString(QString::fromStdString(utf8)));
    EXPECT_EQ(json, "\"ЗЛВ-РДС(25) \\\"a\\\\b\\\"/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f end\"");
}

class ReportRecord : public ::testing::Test {
protected:
    // The text passed on is the report's text followed by the sender and "@". The identity,
    // failure and record from the processor are kept together with the sender.
    ProcessedReport read(const ReportBuilder &report, const std::string &sender) {
        ReportFailure failure;
        const auto identity = processor.processLine(report.text() + sender + "@", &failure);
        return ProcessedReport{identity, failure, sender, processor.record()};
    }
    static std::string json(const ProcessedReport &report) {
        std::string line;
        // A fixed time text, so the expected lines can be spelled out in full.
        appendRecordJson(line, report, "2026-12-12T14:55:55.314+03:00");
        return line;
    }
    static std::string text(const ProcessedReport &report) {
        std::string line;
        appendRecordText(line, report);
        return line;
    }
    // The line read back by Qt's JSON and written again: the same bytes when the record has its
    // members in Qt's order and every value as Qt writes it.
    static void expectQtWritesItTheSame(const std::string &line) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_EQ(document.toJson(QJsonDocument::Compact).toStdString(), line);
    }

    // The clock always returns the same local time. That fixes processedDate and processedTime in
    // the records as 2026-12-12 and 14:55:55.314.
    ReportProcessor processor{'.', [] { return LocalTime{2026, 12, 12, 14, 55, 55, 314}; }};
};

TEST_F(ReportRecord, AShownReportHasEveryMemberOfItsRecordAsQtWroteIt) {
    ReportBuilder report("2512345");
    // Field texts are single-byte: "Цех" in Windows-1251.
    report.field(2, "\xd6\xe5\xf5 \"3\"\\\x01").field(13, "300").field(15, "2147483647").field(20, "-2147483648");
    const std::string line = json(read(report, "192.168.1.20"));
    expectQtWritesItTheSame(line);
    // Members are in key order at both levels, the order Qt's JSON objects write them in. Whole
    // floats such as 12 have no fraction.
    EXPECT_EQ(line, "{\"address\":\"192.168.1.20\",\"fields\":{\"address\":\"192.168.1.20\",\"byte1\":44,\"byte2\":2,"
                    "\"code\":\"g1\",\"integer1\":19,\"integer2\":-2147483648,\"number\":\"2512345\","
                    "\"processedDate\":\"2026-12-12\",\"processedTime\":\"14:55:55.314\","
                    "\"reportTime\":\"2024-05-17T10:30:00\",\"seriesTime\":[\"2024-05-17T11:00:00\","
                    "\"2024-05-17T12:00:00\",\"2024-05-17T13:00:00\",\"2024-05-17T14:00:00\",\"2024-05-17T15:00:00\"],"
                    "\"seriesValue1\":[10,10.1,10.2,10.3,10.4],\"seriesValue2\":[20,20.1,20.2,20.3,20.4],"
                    "\"text\":\"Цех \\\"3\\\"\\\\\\u0001\",\"value1\":23.5,\"value2\":-0.7,\"value3\":12,"
                    "\"value4\":12,\"value5\":214748368,\"value6\":21,\"value7\":21.5,\"value8\":22},"
                    "\"identifier\":\"3D2DB0CF9BBAE5168D453D2959FA684E\",\"model\":\"ЗЛВ-РДС(25)\","
                    "\"number\":\"2512345\",\"shown\":true,\"time\":\"2026-12-12T14:55:55.314+03:00\","
                    "\"tool_version\":\"" ZLV_VERSION "\",\"version\":\"V1.0\"}");
}

TEST_F(ReportRecord, AReportNotShownNamesItsFailureAndTheNumberItGave) {
    ReportBuilder report("2512345");
    // In JSON, byte 0x7F stays raw, 0xC0 comes out as the UTF-8 bytes D0 90, and the newline
    // becomes \n. The text form below writes 0x7F and the newline as \x7f and \x0a instead.
    report.field(5, "b\x7f\xc0\n");
    const std::string line = json(read(report, "10.0.0.7"));
    expectQtWritesItTheSame(line);
    EXPECT_EQ(line, "{\"address\":\"10.0.0.7\",\"error\":\"not a decimal number\",\"field\":5,\"name\":\"value3\","
                    "\"number\":\"2512345\",\"shown\":false,\"text\":\"b\x7f\xd0\x90\\n\","
                    "\"time\":\"2026-12-12T14:55:55.314+03:00\",\"tool_version\":\"" ZLV_VERSION "\"}");
    EXPECT_EQ(text(read(report, "10.0.0.7")),
              "not shown\tfield 5 (value3) 'b\\x7f\xd0\x90\\x0a': not a decimal number\t10.0.0.7");

    // With an empty number the failure is on the number field itself. The record then has no
    // "number" member, and "name" is "number".
    const std::string noNumber = json(read(ReportBuilder(""), "10.0.0.7"));
    expectQtWritesItTheSame(noNumber);
    EXPECT_EQ(noNumber.find("\"number\":"), std::string::npos) << "a report that gave no number: " << noNumber;
    EXPECT_NE(noNumber.find("\"name\":\"number\""), std::string::npos) << noNumber;
}

TEST_F(ReportRecord, SaysWhyAReportWasNotShownInEnglish) {
    const struct {
        ReportBuilder report;
        std::string record;
    } cases[] = {
        {ReportBuilder("2512345").field(6, ""), "field 6 (value4) '': empty"},
        {ReportBuilder("2512345").field(13, "0x"), "field 13 (byte1) '0x': not an integer"},
        {ReportBuilder("2512345").field(8, "x"), "field 8 (reportTime) 'x': not an integer (the month)"},
        {ReportBuilder("2512345").field(55, "x"), "field 55 (seriesTime[4]) 'x': not an integer (the year)"},
        {ReportBuilder("25.5"), "field 1 (number) '25.5': not a 32-bit integer"},
    };
    // Every case prints "not shown", the field, its name, the text and the reason, then the
    // sender, all separated by tabs.
    for (const auto &c : cases)
        EXPECT_EQ(text(read(c.report, "10.0.0.7")), "not shown\t" + c.record + "\t10.0.0.7");
}

// A tab inside the sender is written as \x09, so it cannot add a column to the tab-separated line.
TEST_F(ReportRecord, AShownReportAsTextIsItsValuesAndTheSender) {
    EXPECT_EQ(text(read(ReportBuilder("3700001"), "a\tb")),
              "ЗЛВ-РДС(37)\tV1.0\t3D2DB0CF9BBAE5168D453D2959FA684E\ta\\x09b");
}

} // namespace
} // namespace zlv::testing
