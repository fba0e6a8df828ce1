#include "reports/ReportProcessor.h"

#include "common/StrictInt.h"
#include "reports/ReportFields.h"
#include "reports/ReportFormat.h"

#include <utility>

namespace zlv {

// One report line being read: the remaining text and whether a field has failed so far.
class ReportProcessor::ReportReader {
public:
    ReportReader(std::string_view line, char decimalSeparator, ReportFailure *firstFailure)
        : rest_(line), decimalSeparator_(decimalSeparator), firstFailure_(firstFailure) {}

    std::string_view text() { return next(); }

    void tenths(float &member) { store(member, toTenths(next(), decimalSeparator_)); }
    void units(float &member) { store(member, toUnits(next(), decimalSeparator_)); }
    void whole(std::int32_t &member) { store(member, toWhole(next(), decimalSeparator_)); }
    void integer(std::int32_t &member) { store(member, toInteger(next())); }
    void byte(std::uint8_t &member) { store(member, toByte(next())); }

    // A date-time is taken from this report's own six parts, whatever failed before it, so that
    // date-times always belong to the latest report. Parts that do not all convert, or that form
    // no valid date-time, leave the member as it was.
    void reportTime(OleDate &member) { storeDateTime(member, composeDateTime); }
    void seriesTime(OleDate &member) { storeDateTime(member, composeSeriesDateTime); }

    bool failed() const { return failed_; }

private:
    // Every field is read through here, so that a failure can name it.
    std::string_view next() {
        ++field_;
        fieldStart_ = rest_;
        return NextField(rest_);
    }

    // Only the first failure is kept, and its text is copied only then.
    void fail() {
        if (!failed_ && firstFailure_) {
            const std::size_t consumed = fieldStart_.size() - rest_.size();
            const std::string_view text = fieldStart_.substr(0, consumed == 0 ? 0 : consumed - 1);
            *firstFailure_ = {field_, reportFieldName(field_), std::string(text), reportFieldProblem(field_, text)};
        }
        failed_ = true;
    }

    template <typename Member, typename Value> void store(Member &member, const std::optional<Value> &value) {
        if (!value)
            fail();
        else if (!failed_)
            member = *value;
    }

    template <typename Compose> void storeDateTime(OleDate &member, Compose compose) {
        DateParts parts{};
        bool allConverted = true;
        for (auto &part : parts) {
            const auto value = toDatePart(next());
            if (value) {
                part = *value;
            } else {
                allConverted = false;
                fail();
            }
        }
        if (!allConverted)
            return;
        if (const auto dateTime = compose(parts))
            member = *dateTime;
    }

    std::string_view rest_;
    char decimalSeparator_;
    ReportFailure *firstFailure_;
    int field_ = -1;
    std::string_view fieldStart_;
    bool failed_ = false;
};

ReportProcessor::ReportProcessor(char decimalSeparator, LocalClock clock)
    : decimalSeparator_(decimalSeparator), clock_(std::move(clock)) {}

std::optional<IdentityTriple> ReportProcessor::processLine(std::string_view line, ReportFailure *firstFailure) {
    const auto modelNumber = readLine(line, firstFailure);
    if (!modelNumber)
        return std::nullopt;
    return reportIdentity(*modelNumber);
}

std::optional<std::int32_t> ReportProcessor::readLine(std::string_view line, ReportFailure *firstFailure) {
    if (!isReport(line))
        return std::nullopt;

    ReportReader read(line, decimalSeparator_, firstFailure);
    sdevices &r = record_;
    read.text();
    r.number = read.text();
    r.code = "g1";
    r.text = read.text();
    read.tenths(r.value1);
    read.tenths(r.value2);
    read.tenths(r.value3);
    read.units(r.value4);
    read.reportTime(r.reportTime);
    read.byte(r.byte1);
    read.byte(r.byte2);
    read.tenths(r.value5);
    read.tenths(r.value6);
    read.tenths(r.value7);
    read.tenths(r.value8);
    read.whole(r.integer1);
    read.integer(r.integer2);
    for (std::size_t k = 0; k < r.seriesTime.size(); ++k) {
        read.tenths(r.seriesValue1[k]);
        read.tenths(r.seriesValue2[k]);
        read.seriesTime(r.seriesTime[k]);
    }
    r.address = read.text();

    const LocalTime now = clock_();
    r.processedDate = oleDate(now.year, now.month, now.day);
    r.processedTime = oleTimeOfDay(now.hour, now.minute, now.second, now.millisecond);

    if (read.failed())
        return std::nullopt;
    const auto number = tryStrToInt(r.number);
    if (!number) {
        if (firstFailure)
            *firstFailure = {1, reportFieldName(1), r.number, reportFieldProblem(1, r.number)};
        return std::nullopt;
    }
    return *number / 100000;
}

std::optional<std::string> reportModel(std::string_view number) {
    const auto value = tryStrToInt(number);
    if (!value)
        return std::nullopt;
    return reportIdentity(*value / 100000).model;
}

IdentityTriple reportIdentity(std::int32_t modelNumber) {
    return {"ЗЛВ-РДС(" + std::to_string(modelNumber) + ")", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
}

} // namespace zlv
