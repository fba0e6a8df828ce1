/*
 * Tests how CsvWriter::cell quotes a cell and guards its first character, and that a writer's
 * output ends each row with CR LF and starts with the UTF-8 byte order mark only in its first
 * take.
 */
#include "common/CsvWriter.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(CsvWriter, QuotesAndDefusesCells) {
    struct Case {
        std::string text;
        std::string written;
    };
    // The cases show that ';', '"' and line breaks cause quoting with inner quotes doubled, while
    // ',' does not. A leading '=', '+', '-' or '@' gets an apostrophe, added before quoting, as
    // the HYPERLINK case shows. "1-2" and "'quoted" stay as they are.
    const Case cases[] = {
        {"", ""},
        {"ЗЛВ-РДН/4660", "ЗЛВ-РДН/4660"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"a,b", "a,b"},
        {"=1+2", "'=1+2"},
        {"+7 912", "'+7 912"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
        {"1-2", "1-2"},
        {"'quoted", "'quoted"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvWriter::cell(c.text), c.written) << c.text;
}

TEST(CsvWriter, StartsWithTheBomAndEndsRowsWithCrLf) {
    CsvWriter csv;
    csv.addRow({"id", "model"});
    csv.addRow({"1", "a;b"});
    EXPECT_EQ(csv.take(), "\xEF\xBB\xBFid;model\r\n1;\"a;b\"\r\n");
    csv.addRow({"2", ""});
    // take empties the writer, so the second take holds only the row added after the first.
    EXPECT_EQ(csv.take(), "2;\r\n") << "the BOM comes once, at the start";
}

} // namespace
} // namespace zlv
