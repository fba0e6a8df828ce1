/*
 * Builds the verification record's HTML from one journal entry and the family's texts: a title,
 * four headed two-column tables and a signature line. Every value taken from the entry or the
 * settings goes through shown, which keeps it on one line, caps its length and escapes it; fixed
 * labels go in as written. Times appear in local time with the offset spelled out.
 */
#include "record/RecordHtml.h"

#include "present/TextHelpers.h"

#include <QDateTime>
#include <QStringList>

#include <cstdlib>
#include <utility>
#include <vector>

namespace zlv {

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// What the record shows of a value: visible, bounded, escaped; a blank value an empty cell.
QString shown(const QString &value) {
    // Trimming comes before control characters are escaped, so leading and trailing newlines
    // vanish instead of turning into \x0a.
    QString text = oneLine(value.trimmed());
    if (text.size() > kRecordValueLimit)
        text = text.left(kRecordValueLimit - 1) + u'…';
    // Escaping comes last, so the limit counts characters as read, not the entities such as &amp;
    // that they become.
    return text.toHtmlEscaped();
}

QString shown(const std::string &value) {
    return shown(utf8(value));
}

// The entry's UTC time as local time with its offset; a text that is no time as it is.
QString localTime(const std::string &utc) {
    const QDateTime time = QDateTime::fromString(utf8(utc), Qt::ISODateWithMs);
    if (!time.isValid())
        return utf8(utc);
    const QDateTime local = time.toLocalTime();
    // The offset at that moment, so summer and winter time each print their own; for example,
    // 10800 seconds prints UTC+03:00.
    const int offset = local.offsetFromUtc();
    return local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
           QStringLiteral(" (UTC%1%2:%3)")
               .arg(QChar(offset < 0 ? u'−' : u'+'))
               .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// How the instrument was reached, and what the probe saw of it.
QString connection(const JournalEntry &entry) {
    QString way;
    QString detail;
    if (entry.source == "ftdi") {
        way = QStringLiteral("преобразователь FTDI USB");
        detail = utf8(entry.ftdiDescription);
    } else if (entry.source == "serial") {
        way = QStringLiteral("последовательный порт");
        detail = utf8(entry.port);
    } else if (entry.source == "hid") {
        way = QStringLiteral("USB HID");
        detail = utf8(entry.hidVidPid);
    } else if (entry.source == "network") {
        way = QStringLiteral("сеть, отчёт прибора");
        detail = utf8(entry.address);
    } else {
        // Any other source text is shown as stored, with no detail.
        way = utf8(entry.source);
    }
    return detail.isEmpty() ? way : way + QStringLiteral(": ") + detail;
}

QString table(const Rows &rows, const QString &header = {}) {
    QString html = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\" "
                                  "style=\"border-collapse: collapse; border-color: #000000;\">");
    // The header row is raw HTML and goes in unescaped, ahead of the rows.
    if (!header.isEmpty())
        html += header;
    for (const auto &[label, value] : rows)
        html += QStringLiteral("<tr><td width=\"42%\">%1</td><td>%2</td></tr>").arg(label, value);
    return html + QStringLiteral("</table>");
}

// Headings are set larger, not bolder: the whole record is one weight of one font, as Qt's PDF
// writer on Windows embeds a family's weights as one font, the first drawn, for every text.
QString heading(const QString &text) {
    return QStringLiteral("<p style=\"font-size: large; margin-top: 14px; margin-bottom: 6px;\">%1</p>").arg(text);
}

} // namespace

QString recordTitle(const JournalEntry &entry) {
    return QStringLiteral("Идентификация программного обеспечения, запись журнала № %1").arg(entry.id);
}

QString recordHtml(const JournalEntry &entry, const FamilySoftwareTexts &texts) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<p align=\"center\" style=\"font-size: x-large; margin-bottom: 8px;\">"
                           "Идентификация программного обеспечения средства измерений</p>");
    html +=
        QStringLiteral("<p align=\"center\">Сведения для протокола поверки · запись журнала № %1</p>").arg(entry.id);

    html += heading(QStringLiteral("Средство измерений"));
    html += table({{QStringLiteral("Модель"), shown(entry.model)},
                   {QStringLiteral("Номер прибора"), shown(entry.number)},
                   {QStringLiteral("Подключение"), shown(connection(entry))}});

    html += heading(QStringLiteral("Идентификационные данные программного обеспечения"));
    html +=
        table({{QStringLiteral("Идентификационное наименование ПО"), shown(texts.name)},
               {QStringLiteral("Номер версии (идентификационный номер) ПО"), shown(entry.version)},
               {QStringLiteral("Цифровой идентификатор ПО"), shown(entry.identifier)},
               {QStringLiteral("Алгоритм вычисления цифрового идентификатора ПО"), shown(texts.algorithm)}},
              QStringLiteral(
                  "<tr style=\"background-color: #e6e6e6;\"><td width=\"42%\">Идентификационные данные (признаки)</td>"
                  "<td>Значение</td></tr>"));

    html += heading(QStringLiteral("Идентификация"));
    html += table({{QStringLiteral("Дата и время"), shown(localTime(entry.time))},
                   {QStringLiteral("Оператор"), shown(entry.stamp.operatorName)},
                   {QStringLiteral("Компьютер"), shown(entry.stamp.computer)}});

    html += heading(QStringLiteral("Средство идентификации"));
    // The program's own name is fixed markup and is the one value in this table not passed through
    // shown.
    html += table({{QStringLiteral("Программа"), QStringLiteral("ЗЛВ Анализатор ВПО (zlv-analyser)")},
                   {QStringLiteral("Версия программы"), shown(entry.stamp.programVersion)},
                   {QStringLiteral("SHA-256 исполняемого файла"), shown(entry.stamp.programSha256)},
                   {QStringLiteral("SHA-256 записи журнала"), shown(entry.hash)}});

    html += QStringLiteral("<p style=\"margin-top: 36px;\">Подпись: ______________________ /"
                           " ______________________ /</p>");
    return html + QStringLiteral("</body></html>");
}

} // namespace zlv
