/*
 * Turns a processed report into one output record, either tab-separated text or a JSON object,
 * appended to a caller's buffer. In text records, each byte of single-byte sender and failure text
 * is spelled through a table built once, so control characters become \xNN and the line cannot
 * break. JSON records go through JsonObjectWriter with members given in name order, and the
 * report's own fields are nested as one object. Dates are written as quoted ISO strings and floats
 * by appendJsonNumber.
 */
#include "cli/ReportRecord.h"

#include "cli/JsonText.h"
#include "cli/JsonTime.h"
#include "cli/ToolVersion.h"
#include "common/Cp1251.h"
#include "present/ReportFailureWording.h"

#include <array>

namespace zlv {

namespace {

// Each byte of Windows-1251 as a text record writes it: UTF-8, a control character as \xNN.
const std::array<std::string, 256> &singleByteText() {
    // Built once on first use. For example, byte 0x0A becomes \x0a, 0x7F becomes \x7f, and 0x41
    // becomes "A".
    static const std::array<std::string, 256> table = [] {
        constexpr char kHexDigits[] = "0123456789abcdef";
        std::array<std::string, 256> bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = b < 0x20 || b == 0x7F ? std::string{'\\', 'x', kHexDigits[b >> 4], kHexDigits[b & 0xF]}
                                             : cp1251ToUtf8(std::string(1, static_cast<char>(b)));
        return bytes;
    }();
    return table;
}

// Unlike a JSON string, nothing is quoted here; a tab is also written as \x09, so a value's text
// cannot add a column.
void appendOneLine(std::string &out, std::string_view singleByte) {
    const auto &table = singleByteText();
    for (const char c : singleByte)
        out += table[static_cast<unsigned char>(c)];
}

// A non-finite entry becomes null through appendJsonNumber, so the array always holds N elements.
template <std::size_t N> void appendNumbers(std::string &out, const std::array<float, N> &values) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            out += ',';
        appendJsonNumber(out, values[i]);
    }
    out += ']';
}

using DateFormat = void (*)(std::string &out, OleDate value);

// Puts quotes around whichever date formatter is passed, so one helper serves date, time and
// date-time members.
void appendDateString(std::string &out, DateFormat format, OleDate value) {
    out += '"';
    format(out, value);
    out += '"';
}

template <std::size_t N> void appendDateTimes(std::string &out, const std::array<OleDate, N> &values) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            out += ',';
        appendDateString(out, appendIsoDateTime, values[i]);
    }
    out += ']';
}

// Every member of `DeviceReport` by name: dates as ISO 8601, numbers as numbers.
void appendFields(std::string &out, const DeviceReport &r) {
    // JsonObjectWriter writes members in the order they are called, and Qt's JSON has them in name
    // order, so a new member must go in its place by name.
    JsonObjectWriter fields(out);
    appendJsonSingleByteString(fields.member("address"), r.address);
    appendJsonInteger(fields.member("byte1"), r.byte1);
    appendJsonInteger(fields.member("byte2"), r.byte2);
    appendJsonSingleByteString(fields.member("code"), r.code);
    appendJsonInteger(fields.member("integer1"), r.integer1);
    appendJsonInteger(fields.member("integer2"), r.integer2);
    appendJsonSingleByteString(fields.member("number"), r.number);
    appendDateString(fields.member("processedDate"), appendIsoDate, r.processedDate);
    appendDateString(fields.member("processedTime"), appendIsoTime, r.processedTime);
    appendDateString(fields.member("reportTime"), appendIsoDateTime, r.reportTime);
    appendDateTimes(fields.member("seriesTime"), r.seriesTime);
    appendNumbers(fields.member("seriesValue1"), r.seriesValue1);
    appendNumbers(fields.member("seriesValue2"), r.seriesValue2);
    appendJsonSingleByteString(fields.member("text"), r.text);
    appendJsonNumber(fields.member("value1"), r.value1);
    appendJsonNumber(fields.member("value2"), r.value2);
    appendJsonNumber(fields.member("value3"), r.value3);
    appendJsonNumber(fields.member("value4"), r.value4);
    appendJsonNumber(fields.member("value5"), r.value5);
    appendJsonNumber(fields.member("value6"), r.value6);
    appendJsonNumber(fields.member("value7"), r.value7);
    appendJsonNumber(fields.member("value8"), r.value8);
    fields.end();
}

} // namespace

void appendRecordText(std::string &out, const ProcessedReport &report) {
    // A shown report gives its three values, each followed by a tab, then the sender (four
    // columns). A failure gives one cell describing the field, a tab, then the sender (two
    // columns). The sender is always last.
    if (report.identity) {
        for (const std::string *value :
             {&report.identity->model, &report.identity->version, &report.identity->identifier}) {
            out += *value;
            out += '\t';
        }
    } else {
        const ReportFailure &failure = report.failure;
        out += "not shown\tfield ";
        // The field is given by number and then by name; field 3, for example, gives "field 3
        // (<name>) '<text>': <reason>".
        appendJsonInteger(out, failure.field);
        out += " (";
        out += reportFieldName(failure.field);
        out += ") '";
        appendOneLine(out, failure.text);
        out += "': ";
        out += ReportFailureWording::reason(failure).toStdString();
        out += '\t';
    }
    appendOneLine(out, report.sender);
}

void appendRecordJson(std::string &out, const ProcessedReport &report, std::string_view time) {
    const std::string &number = report.record.number;
    JsonObjectWriter record(out);
    appendJsonSingleByteString(record.member("address"), report.sender);
    if (report.identity) {
        appendFields(record.member("fields"), report.record);
        // The identity values are the program's UTF-8 and use appendJsonString; sender and number
        // are single-byte text and use the single-byte writer.
        appendJsonString(record.member("identifier"), report.identity->identifier);
        appendJsonString(record.member("model"), report.identity->model);
        // The number is added only when it is not empty, in both branches, so a report without one
        // has no number member rather than an empty string.
        if (!number.empty())
            appendJsonSingleByteString(record.member("number"), number);
        record.member("shown") += "true";
        appendJsonString(record.member("time"), time);
        // This member is placed after "time" and before "version"; kToolVersionMember must sort
        // there for the name order to hold.
        appendJsonString(record.member(kToolVersionMember), programVersion());
        appendJsonString(record.member("version"), report.identity->version);
    } else {
        const ReportFailure &failure = report.failure;
        appendJsonString(record.member("error"), ReportFailureWording::reason(failure).toStdString());
        appendJsonInteger(record.member("field"), failure.field);
        appendJsonString(record.member("name"), reportFieldName(failure.field));
        if (!number.empty())
            appendJsonSingleByteString(record.member("number"), number);
        record.member("shown") += "false";
        appendJsonSingleByteString(record.member("text"), failure.text);
        appendJsonString(record.member("time"), time);
        appendJsonString(record.member(kToolVersionMember), programVersion());
    }
    record.end();
}

} // namespace zlv
