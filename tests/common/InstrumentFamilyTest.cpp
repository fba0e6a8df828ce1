/*
 * familyOfModel tells the family from the start of the model text. The cases expect First for text
 * starting "ЗЛВ-РДН/" and Second for text starting "ЗЛВ-РДС", whatever follows. They expect
 * Unknown for empty or blank text, the Latin spelling, the shorter "ЗЛВ-РД" and text with a
 * leading space, so no trimming happens.
 */
#include "common/InstrumentFamily.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(InstrumentFamily, IsToldByTheModelTextShown) {
    const struct {
        const char *model;
        InstrumentFamily family;
    } cases[] = {
        {"ЗЛВ-РДН/4660", InstrumentFamily::First},
        {"ЗЛВ-РДН/", InstrumentFamily::First},
        {"ЗЛВ-РДС", InstrumentFamily::Second},
        {"ЗЛВ-РДС(-2)", InstrumentFamily::Second},
        {"", InstrumentFamily::Unknown},
        {" ", InstrumentFamily::Unknown},
        {"ZLV-RDN two", InstrumentFamily::Unknown},
        {"ЗЛВ-РД", InstrumentFamily::Unknown},
        {" ЗЛВ-РДН/1", InstrumentFamily::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(familyOfModel(c.model), c.family) << c.model;
}

} // namespace
} // namespace zlv
