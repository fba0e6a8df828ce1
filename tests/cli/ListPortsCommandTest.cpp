/*
 * Runs --list-ports once as text and once with --json and checks that both describe the same
 * ports. The JSON must be an array with one object per text line. Each object has a path (a COM
 * name on Windows, an absolute path elsewhere), the descriptive members, and the tool's version.
 * The path matches the first of the line's five tab-separated columns. A machine with no ports
 * passes too, since both counts are then zero.
 */
#include "AnalyserProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

TEST(ListPortsCommand, ListsTheSamePortsAsTextAndAsAJsonArray) {
    const AnalyserRun text = runAnalyser({"--list-ports"});
    EXPECT_EQ(text.exitCode, 0) << "an empty list too";
    const AnalyserRun json = runAnalyser({"--list-ports", "--json"});
    EXPECT_EQ(json.exitCode, 0);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_TRUE(document.isArray());
    const QJsonArray ports = document.array();
    // The text lines and the array entries correspond by position; the loop below relies on that.
    ASSERT_EQ(ports.size(), text.outLines().size());
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const QJsonObject port = ports[i].toObject();
#ifdef Q_OS_WIN
        EXPECT_TRUE(port["path"].toString().startsWith(QStringLiteral("COM")));
#else
        EXPECT_TRUE(port["path"].toString().startsWith(u'/'));
#endif
        // Only the presence of these members is checked, since their values depend on the
        // hardware.
        for (const char *member : {"description", "manufacturer", "serial", "vendor_id", "product_id"})
            EXPECT_TRUE(port.contains(member)) << member;
        EXPECT_EQ(port["tool_version"].toString(), ZLV_VERSION);
        const QStringList columns = text.outLines()[i].split(u'\t');
        // Exactly five columns, even when descriptive values are empty.
        ASSERT_EQ(columns.size(), 5);
        EXPECT_EQ(columns[0], port["path"].toString());
    }
}

} // namespace
} // namespace zlv::testing
