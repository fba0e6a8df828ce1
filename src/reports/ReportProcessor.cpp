#include "reports/ReportProcessor.h"

#include "common/StrictInt.h"
#include "reports/ReportFormat.h"

#include <utility>

namespace zlv {

// One report line being read: the remaining text and whether a field has failed so far.
class ReportProcessor::ReportReader {
public:
    ReportReader(std::string_view line, char decimalSeparator) : rest_(line), decimalSeparator_(decimalSeparator) {}

    std::string_view text() { return NextField(rest_); }

    void tenths(float &member) { store(member, toTenths(NextField(rest_), decimalSeparator_)); }
    void units(float &member) { store(member, toUnits(NextField(rest_), decimalSeparator_)); }
    void whole(std::int32_t &member) { store(member, toWhole(NextField(rest_), decimalSeparator_)); }
    void integer(std::int32_t &member) { store(member, toInteger(NextField(rest_))); }
    void byte(std::uint8_t &member) { store(member, toByte(NextField(rest_))); }

    // A date-time is taken from this report's own six parts, whatever failed before it, so that
    // date-times always belong to the latest report. Parts that do not all convert, or that form
    // no valid date-time, leave the member as it was.
    void reportTime(OleDate &member) { storeDateTime(member, composeDateTime); }
    void seriesTime(OleDate &member) { storeDateTime(member, composeSeriesDateTime); }

    bool failed() const { return failed_; }

private:
    template <typename Member, typename Value> void store(Member &member, const std::optional<Value> &value) {
        if (!value)
            failed_ = true;
        else if (!failed_)
            member = *value;
    }

    template <typename Compose> void storeDateTime(OleDate &member, Compose compose) {
        DateParts parts{};
        bool allConverted = true;
        for (auto &part : parts) {
            const auto value = toDatePart(NextField(rest_));
            if (value) {
                part = *value;
            } else {
                allConverted = false;
                failed_ = true;
            }
        }
        if (!allConverted)
            return;
        if (const auto dateTime = compose(parts))
            member = *dateTime;
    }

    std::string_view rest_;
    char decimalSeparator_;
    bool failed_ = false;
};

ReportProcessor::ReportProcessor(char decimalSeparator, LocalClock clock)
    : decimalSeparator_(decimalSeparator), clock_(std::move(clock)) {}

std::optional<IdentityTriple> ReportProcessor::processLine(std::string_view line) {
    if (!isReport(line))
        return std::nullopt;

    ReportReader read(line, decimalSeparator_);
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
    auto model = reportModel(r.number);
    if (!model)
        return std::nullopt;
    return IdentityTriple{std::move(*model), "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
}

std::optional<IdentityTriple> ReportProcessor::processQueue(LineQueue &queue) {
    std::optional<IdentityTriple> shown;
    while (!queue.empty()) {
        // Taken off first: a line that raised would otherwise come back on every tick.
        const std::string line = queue.takeFront();
        if (auto identity = processLine(line))
            shown = std::move(identity);
    }
    return shown;
}

std::optional<std::string> reportModel(std::string_view number) {
    const auto value = tryStrToInt(number);
    if (!value)
        return std::nullopt;
    return "ЗЛВ-РДС(" + std::to_string(*value / 100000) + ")";
}

} // namespace zlv
