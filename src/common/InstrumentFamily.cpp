/*
 * Sorts a model text into a family by prefix alone, checking the first family's name before the
 * second's.
 */
#include "common/InstrumentFamily.h"

namespace zlv {

InstrumentFamily familyOfModel(std::string_view model) {
    if (model.starts_with(kFirstFamilyName))
        return InstrumentFamily::First;
    if (model.starts_with(kSecondFamilyName))
        return InstrumentFamily::Second;
    return InstrumentFamily::Unknown;
}

} // namespace zlv
