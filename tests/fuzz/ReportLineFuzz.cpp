#include "FuzzCheck.h"
#include "reports/FieldConversions.h"
#include "reports/ReportFormat.h"
#include "reports/ReportProcessor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

enum class Kind { Text, Tenths, Units, Whole, Integer, Byte, DatePart };

// The kind of each of fields 0 to 61, as the record lays them out.
constexpr std::array<Kind, 62> kinds() {
    std::array<Kind, 62> k{};
    k.fill(Kind::Text);
    for (int i : {3, 4, 5, 15, 16, 17, 18})
        k[i] = Kind::Tenths;
    k[6] = Kind::Units;
    for (int i = 7; i <= 12; ++i)
        k[i] = Kind::DatePart;
    k[13] = k[14] = Kind::Byte;
    k[19] = Kind::Whole;
    k[20] = Kind::Integer;
    for (int e = 0; e < 5; ++e) {
        k[21 + 8 * e] = k[22 + 8 * e] = Kind::Tenths;
        for (int i = 23; i <= 28; ++i)
            k[i + 8 * e] = Kind::DatePart;
    }
    return k;
}

bool converts(Kind kind, std::string_view field, char separator) {
    switch (kind) {
    case Kind::Text:
        return true;
    case Kind::Tenths:
        return zlv::toTenths(field, separator).has_value();
    case Kind::Units:
        return zlv::toUnits(field, separator).has_value();
    case Kind::Whole:
        return zlv::toWhole(field, separator).has_value();
    case Kind::Integer:
        return zlv::toInteger(field).has_value();
    case Kind::Byte:
        return zlv::toByte(field).has_value();
    case Kind::DatePart:
        return zlv::toDatePart(field).has_value();
    }
    return false;
}

} // namespace

// The line is shown exactly when it is a report, each of its fields converts by its kind and its
// number is an integer; its texts are its fields as they stand.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    zlv::ReportProcessor processor('.', [] { return zlv::LocalTime{2024, 5, 17, 18, 0, 0, 0}; });
    const auto shown = processor.processLine(line);
    if (!zlv::isReport(line)) {
        FUZZ_CHECK(!shown && processor.record() == zlv::sdevices{});
        return 0;
    }
    static constexpr auto kKinds = kinds();
    std::string_view rest = line;
    std::array<std::string_view, 62> fields{};
    bool allConvert = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = zlv::NextField(rest);
        allConvert = allConvert && converts(kKinds[i], fields[i], '.');
    }
    FUZZ_CHECK(processor.record().number == fields[1]);
    FUZZ_CHECK(processor.record().text == fields[2]);
    FUZZ_CHECK(processor.record().address == fields[61]);
    const bool numbered = zlv::toInteger(fields[1]).has_value();
    FUZZ_CHECK(shown.has_value() == (allConvert && numbered));
    if (shown)
        FUZZ_CHECK(shown->model == *zlv::reportModel(fields[1]));
    return 0;
}
