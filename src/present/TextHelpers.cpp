#include "present/TextHelpers.h"

#include "common/Cp1251.h"

namespace zlv {

QString utf8(const std::string &text) {
    return QString::fromStdString(text);
}

QString hex4(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

std::string toSingleByte(const QString &text) {
    return encodeCp1251(text.toStdU32String());
}

} // namespace zlv
