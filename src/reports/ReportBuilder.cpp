/*
 * Assembles sample report text: the constructor fills every field with a value that converts,
 * field() swaps one out, and text() joins them, each followed by kFieldEnd.
 */
#include "reports/ReportBuilder.h"

#include <utility>

namespace zlv {

ReportBuilder::ReportBuilder(std::string number) {
    // A plausible measurement: readings in tenths, taken 17 May 2024 10:30:00, series an hour apart.
    const std::array<std::string, 21> head{"sgnthpb", std::move(number),
                                           "ZLV",     "235",
                                           "-7",      "120",
                                           "12",      "24",
                                           "5",       "17",
                                           "10",      "30",
                                           "0",       "1",
                                           "2",       "205",
                                           "210",     "215",
                                           "220",     "19",
                                           "42"};
    std::size_t i = 0;
    for (const auto &text : head)
        fields_[i++] = text;
    // Five series blocks of eight fields follow the 21 head fields: values 100+k and 200+k, then
    // date parts 24, 5, 17, 11+k, 0, 0, so series 0 reads 11:00 and series 4 reads 15:00.
    for (int k = 0; k < 5; ++k)
        for (const auto &text : {std::to_string(100 + k), std::to_string(200 + k), std::string("24"), std::string("5"),
                                 std::string("17"), std::to_string(11 + k), std::string("0"), std::string("0")})
            fields_[i++] = text;
}

ReportBuilder &ReportBuilder::field(std::size_t index, std::string text) {
    // at() throws std::out_of_range for an index past the last field.
    fields_.at(index) = std::move(text);
    return *this;
}

std::string ReportBuilder::text() const {
    std::string text;
    for (const auto &field : fields_)
        text += field + kFieldEnd;
    return text;
}

} // namespace zlv
