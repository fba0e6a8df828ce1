#include "reports/ReportProcessor.h"

#include "common/InstrumentFamily.h"
#include "common/StrictInt.h"
#include "reports/ReportFormat.h"

#include <cstring>
#include <utility>

namespace zlv {

// One report line being read: a cursor over its bytes and whether a field has failed so far.
// Numeric fields in their usual form ("-"? and up to nine digits) are read in the same pass that
// finds their "@"; any other text is found with memchr and given to the general conversion.
class ReportProcessor::ReportReader {
public:
    ReportReader(std::string_view line, char decimalSeparator, ReportFailure *firstFailure)
        : at_(line.data()), end_(line.data() + line.size()), decimalSeparator_(decimalSeparator),
          firstFailure_(firstFailure) {}

    std::string_view text() {
        ++field_;
        return rest();
    }

    void tenths(float &member) {
        std::int32_t value = 0;
        if (decimal(value))
            store(member, static_cast<float>(value * 0.1));
    }
    void units(float &member) {
        std::int32_t value = 0;
        if (decimal(value))
            store(member, static_cast<float>(value));
    }
    void whole(std::int32_t &member) {
        std::int32_t value = 0;
        if (decimal(value))
            store(member, value);
    }
    void integer(std::int32_t &member) {
        std::int32_t value = 0;
        if (strict(value))
            store(member, value);
    }
    void byte(std::uint8_t &member) {
        std::int32_t value = 0;
        if (strict(value))
            store(member, static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu));
    }

    // A date-time is taken from this report's own six parts, whatever failed before it, so that
    // date-times always belong to the latest report. Parts that do not all convert, or that form
    // no valid date-time, leave the member as it was.
    void reportTime(OleDate &member) { storeDateTime(member, composeDateTime); }
    void seriesTime(OleDate &member) { storeDateTime(member, composeSeriesDateTime); }

    bool failed() const { return failed_; }

private:
    // The text up to the next "@", which is passed; with no "@" left, an empty text and nothing passed.
    std::string_view rest() {
        const auto left = static_cast<std::size_t>(end_ - at_);
        const void *found = std::memchr(at_, kFieldEnd, left);
        if (found == nullptr)
            return {};
        const char *const fieldEnd = static_cast<const char *>(found);
        const std::string_view field(at_, static_cast<std::size_t>(fieldEnd - at_));
        at_ = fieldEnd + 1;
        return field;
    }

    // The usual form, read in place: gives its value and passes its "@", or moves nothing. (Results
    // come back through references: an optional per field costs a stalled store here.)
    bool plainNumber(std::int32_t &result) {
        const char *at = at_;
        const bool negative = at != end_ && *at == '-';
        if (negative)
            ++at;
        const char *const digits = at;
        std::int32_t value = 0;
        while (at != end_ && static_cast<unsigned char>(*at - '0') < 10 && at - digits < 9)
            value = value * 10 + (*at++ - '0');
        if (at == digits || at == end_ || *at != kFieldEnd)
            return false;
        at_ = at + 1;
        result = negative ? -value : value;
        return true;
    }

    // A field of a decimal kind, truncated toward zero; a failure is noted.
    bool decimal(std::int32_t &result) {
        ++field_;
        if (plainNumber(result))
            return true;
        const auto field = rest();
        const auto value = toWhole(field, decimalSeparator_);
        if (!value) {
            fail(field, FieldFault::NotDecimal);
            return false;
        }
        result = *value;
        return true;
    }

    // A field read by the strict integer conversion; a failure is noted.
    bool strict(std::int32_t &result) {
        ++field_;
        if (plainNumber(result))
            return true;
        const auto field = rest();
        const auto value = tryStrToInt(field);
        if (!value) {
            fail(field, FieldFault::NotInteger);
            return false;
        }
        result = *value;
        return true;
    }

    // Only the first failure is kept, and its text is copied only then.
    void fail(std::string_view text, FieldFault fault) {
        if (!failed_ && firstFailure_)
            *firstFailure_ = {field_, text.empty() ? FieldFault::Empty : fault, std::string(text)};
        failed_ = true;
    }

    template <typename Member, typename Value> void store(Member &member, Value value) {
        if (!failed_)
            member = value;
    }

    template <typename Compose> void storeDateTime(OleDate &member, Compose compose) {
        DateParts parts{};
        bool allConverted = true;
        for (auto &part : parts) {
            std::int32_t value = 0;
            if (strict(value))
                part = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
            else
                allConverted = false;
        }
        if (!allConverted)
            return;
        if (const auto dateTime = compose(parts))
            member = *dateTime;
    }

    const char *at_;
    const char *const end_;
    char decimalSeparator_;
    ReportFailure *firstFailure_;
    int field_ = -1;
    bool failed_ = false;
};

ReportProcessor::ReportProcessor(char decimalSeparator, LocalClock clock)
    : decimalSeparator_(decimalSeparator), clock_(std::move(clock)) {}

void ReportProcessor::readClock() {
    const LocalTime now = clock_();
    processedDate_ = oleDate(now.year, now.month, now.day);
    processedTime_ = oleTimeOfDay(now.hour, now.minute, now.second, now.millisecond);
}

std::optional<IdentityTriple> ReportProcessor::processLine(std::string_view line, ReportFailure *firstFailure) {
    readClock();
    const auto modelNumber = readLine(line, firstFailure);
    if (!modelNumber)
        return std::nullopt;
    return reportIdentity(*modelNumber);
}

std::optional<std::int32_t> ReportProcessor::readLine(std::string_view line, ReportFailure *firstFailure) {
    if (!isReport(line))
        return std::nullopt;

    ReportReader read(line, decimalSeparator_, firstFailure);
    DeviceReport &r = record_;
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

    r.processedDate = processedDate_;
    r.processedTime = processedTime_;

    if (read.failed())
        return std::nullopt;
    const auto number = tryStrToInt(r.number);
    if (!number) {
        if (firstFailure)
            *firstFailure = {1, r.number.empty() ? FieldFault::Empty : FieldFault::NotInt32, r.number};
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
    return {std::string(kSecondFamilyName) + "(" + std::to_string(modelNumber) + ")", "V1.0",
            "3D2DB0CF9BBAE5168D453D2959FA684E"};
}

} // namespace zlv
