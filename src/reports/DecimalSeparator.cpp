#include "reports/FieldConversions.h"

#ifdef _WIN32
#include <windows.h>

#include <iterator>
#else
#include <clocale>
#include <cstring>
#endif

namespace zlv {

#ifdef _WIN32

// Windows keeps the separator in the user's regional settings; the C runtime's locale stays "C"
// whatever they say.
char userDecimalSeparator() {
    wchar_t separator[4] = {};
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, static_cast<int>(std::size(separator)));
    // The length counts the terminating NUL.
    return length == 2 && separator[0] > 0 && separator[0] < 0x80 ? static_cast<char>(separator[0]) : '.';
}

#else

char userDecimalSeparator() {
    const char *point = std::localeconv()->decimal_point;
    return point != nullptr && std::strlen(point) == 1 ? point[0] : '.';
}

#endif

} // namespace zlv
