/*
 * Small conversions between the core's std::string texts and Qt's, shared by the faces: encodings,
 * hex ids, visible control characters and local times.
 */
#include "present/TextHelpers.h"

#include "common/Cp1251.h"

#include <QFile>

namespace zlv {

QString utf8(const std::string &text) {
    return QString::fromStdString(text);
}

QString hex4(std::uint16_t value) {
    // Pads to four digits, so 0x403 becomes 0403.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

std::string toSingleByte(const QString &text) {
    // Goes through UTF-32 so that each character reaches encodeCp1251 whole, surrogate pairs
    // included.
    return encodeCp1251(text.toStdU32String());
}

std::string systemText(const QString &text) {
    return QFile::encodeName(text).toStdString();
}

QString oneLine(const QString &text) {
    QString line;
    for (const QChar c : text) {
        // Only C0 controls and DEL are escaped, so a tab becomes \x09 and a newline \x0a; every
        // other character passes unchanged.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

QString localIsoTime(const QDateTime &time, Qt::DateFormat format) {
    // A local QDateTime prints no offset; one fixed at its current offset does.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(format);
}

QString shownEntryTime(const std::string &utcTime) {
    const QDateTime time = QDateTime::fromString(utf8(utcTime), Qt::ISODateWithMs);
    return time.isValid() ? localIsoTime(time, Qt::ISODateWithMs) : utf8(utcTime);
}

} // namespace zlv
