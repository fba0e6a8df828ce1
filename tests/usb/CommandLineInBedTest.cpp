/*
 * Runs the built analyser as a child process with every display variable removed and checks its
 * JSON output and its journal against the umockdev bed. One test compares the --identify --json
 * object field by field with the bed's row. Another runs --identify into a temporary journal and
 * reads it back with --history, and the last lists every port and expects one HID record per
 * instrument interface. Helpers turn table values into the forms the program prints: ids as four
 * hex digits, the FTDI listing as indexed objects, and a grid blank as an empty text.
 */
#include "UsbBeds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

// Four lowercase hex digits, zero padded, e.g. 0x483 gives "0483".
QString hex4(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

// The program's ftdi array: one object per converter, indexed from 0 in listing order.
QJsonArray expectedFtdi(const std::vector<FtdiDeviceInfo> &listing) {
    QJsonArray devices;
    for (std::size_t index = 0; index < listing.size(); ++index)
        devices.append(QJsonObject{{"index", static_cast<int>(index)},
                                   {"serial", QString::fromStdString(listing[index].serialNumber)},
                                   {"description", QString::fromStdString(listing[index].description)}});
    return devices;
}

// A script reads an empty text where the grid shows a single blank.
std::string scriptValue(const std::string &shown) {
    return shown == " " ? std::string() : shown;
}

// The program's command line as a script on a machine without a display would run it.
TEST(CommandLineInBed, IdentifyGivesTheBedsInstrumentAsJson) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    QProcess analyser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed, the child has no display or chosen platform to pick up from this test's
    // environment.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    analyser.setProcessEnvironment(environment);
    // Separate channels keep stderr out of the JSON read from stdout; stderr is only shown when
    // the run does not finish.
    analyser.setProcessChannelMode(QProcess::SeparateChannels);

    analyser.start(ZLV_ANALYSER_PATH, {"--identify", "--port", kAbsentPort, "--json", "--no-journal"});
    // Waits at most 30 seconds; a run that has not finished by then is killed so it does not
    // outlive the test.
    const bool finished = analyser.waitForFinished(30000);
    if (!finished)
        analyser.kill();
    ASSERT_TRUE(finished) << "stderr: " << analyser.readAllStandardError().toStdString();

    EXPECT_EQ(analyser.exitStatus(), QProcess::NormalExit);
    // Exit code 1 only for a bed where no probe finds an instrument.
    EXPECT_EQ(analyser.exitCode(), bed->source == "none" ? 1 : 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(analyser.readAllStandardOutput(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    const QJsonObject result = document.object();
    EXPECT_EQ(result["model"].toString().toStdString(), scriptValue(bed->shown.model));
    EXPECT_EQ(result["version"].toString().toStdString(), scriptValue(bed->shown.version));
    EXPECT_EQ(result["identifier"].toString().toStdString(), scriptValue(bed->shown.identifier));
    EXPECT_EQ(result["source"].toString().toStdString(), bed->source);
    EXPECT_EQ(result["ftdi"].toArray(), expectedFtdi(bed->ftdi));
    // The port is tried only when no converter of the family is listed; it is absent.
    EXPECT_EQ(result["port"], bed->source == "ftdi" ? QJsonValue() : QJsonValue(kAbsentPort));
    EXPECT_EQ(result["port_refusal"], bed->source == "ftdi" ? QJsonValue() : QJsonValue("no such port"));
    EXPECT_TRUE(result["time"].isString());

    // Only a bed whose source is hid has a HID instrument; then the hid object must carry its ids
    // and serial number, otherwise it must be null.
    const std::optional<HidSeen> instrument = foundHidInstrument(*bed);
    if (!instrument) {
        EXPECT_TRUE(result["hid"].isNull()) << QJsonDocument(result).toJson().toStdString();
        return;
    }
    const QJsonObject hid = result["hid"].toObject();
    EXPECT_EQ(hid["vendor_id"].toString(), hex4(instrument->vendorId));
    EXPECT_EQ(hid["product_id"].toString(), hex4(instrument->productId));
    if (instrument->serialNumber) {
        EXPECT_EQ(hid["serial"].toString().toStdU16String(), *instrument->serialNumber);
    } else {
        EXPECT_TRUE(hid["serial"].isNull()) << "a serial number that could not be read";
    }
}

// The program run as a script runs it; gives its stdout and exit code.
std::pair<QByteArray, int> runAnalyser(const QStringList &arguments) {
    QProcess analyser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    analyser.setProcessEnvironment(environment);
    analyser.start(ZLV_ANALYSER_PATH, arguments);
    // A run past 30 seconds is killed; whatever it wrote by then is still returned.
    if (!analyser.waitForFinished(30000))
        analyser.kill();
    return {analyser.readAllStandardOutput(), analyser.exitCode()};
}

// The journal keeps what the deciding probe read on the bed's devices: the converter's serial
// number and description, or the HID device's ids and the model code read from its serial number.
TEST(CommandLineInBed, IdentifyRecordsWhatTheDecidingProbeRead) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    QTemporaryDir folder;
    // The journal lives in a temporary folder that is removed with it at the end of the test, so
    // runs never share records.
    const QString journal = folder.filePath("journal.sqlite");
    runAnalyser({"--identify", "--port", kAbsentPort, "--journal", journal});
    // The second run reads the journal back; with one identification recorded, its whole output
    // must parse as a single JSON object.
    const auto [history, exitCode] = runAnalyser({"--history", "--json", "--journal", journal});
    // With nothing found, the history run exits 1 and prints nothing.
    if (bed->source == "none") {
        EXPECT_EQ(exitCode, 1) << "nothing found, nothing recorded";
        EXPECT_TRUE(history.isEmpty());
        return;
    }
    ASSERT_EQ(exitCode, 0);
    const QJsonObject entry = QJsonDocument::fromJson(history).object();
    EXPECT_EQ(entry["source"].toString().toStdString(), bed->source);
    // The model is compared as it stands: every bed that gets this far names a model, so it is
    // never the grid's blank.
    EXPECT_EQ(entry["model"].toString().toStdString(), bed->shown.model);
    EXPECT_EQ(entry["identifier"].toString().toStdString(), scriptValue(bed->shown.identifier));
    if (bed->source == "ftdi") {
        // The last converter whose description holds the marker, matched case-sensitively, is the
        // one expected, as in the table where the later of two matches gives the number.
        FtdiDeviceInfo matching;
        for (const FtdiDeviceInfo &device : bed->ftdi)
            if (device.description.find("ZLV-RDN") != std::string::npos)
                matching = device;
        EXPECT_EQ(entry["number"].toString().toStdString(), matching.serialNumber);
        EXPECT_EQ(entry["ftdi_description"].toString().toStdString(), matching.description);
        EXPECT_EQ(entry["hid_vid_pid"].toString(), "");
        return;
    }
    const std::optional<HidSeen> instrument = foundHidInstrument(*bed);
    ASSERT_TRUE(instrument);
    EXPECT_EQ(entry["hid_vid_pid"].toString(), hex4(instrument->vendorId) + ':' + hex4(instrument->productId));
    // The model code is the serial number's first two hex digits, recorded in decimal; e.g.
    // "1B0105" gives 0x1B = 27, the number in that bed's shown model. With no serial number the
    // code is 0.
    const int code = instrument->serialNumber
                         ? QString::fromStdU16String(instrument->serialNumber->substr(0, 2)).toInt(nullptr, 16)
                         : 0;
    EXPECT_EQ(entry["number"].toString(), QString::number(code)) << "the model code, in decimal";
    EXPECT_EQ(entry["ftdi_description"].toString(), "");
}

// Every HID instrument of the bed gets a record of its own, found when its serial number can be
// read; nothing else of the bed is taken for an instrument.
TEST(CommandLineInBed, AllPortsGivesARecordForEachHidInstrument) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    if (!bed->ftdi.empty())
        GTEST_SKIP() << "the converters' tty nodes: the probe of every port resolves the node's path for its "
                        "lock file, and umockdev's stand-in for realpath writes past its buffer on a bed's node";
    const auto [out, exitCode] = runAnalyser({"--identify", "--all-ports", "--json", "--no-journal"});
    QStringList hidDevices;
    QStringList hidStates;
    // Each output line is one JSON record; the empty line after the final newline parses to an
    // empty object whose fields read as empty texts.
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        EXPECT_TRUE(line.isEmpty() || record["kind"] == "hid") << line.toStdString();
        hidDevices << record["device"].toString();
        hidStates << record["state"].toString();
    }
    QStringList expectedDevices;
    QStringList expectedStates;
    for (const HidSeen &device : bed->hid) {
        // The same vendor and product test as foundHidInstrument, but every matching interface is
        // expected here, not only the first.
        if (device.vendorId != 0x0483 || (device.productId != 0x9912 && device.productId != 0x3257))
            continue;
        const QString ids = hex4(device.vendorId) + ':' + hex4(device.productId);
        // A record names the device by its hex ids, followed by the serial number when one could
        // be read; without a serial number the state is not_found.
        expectedDevices << (device.serialNumber ? ids + ' ' + QString::fromStdU16String(*device.serialNumber) : ids);
        expectedStates << (device.serialNumber ? "found" : "not_found");
    }
    // The output's last line is ended too.
    expectedDevices << QString();
    expectedStates << QString();
    EXPECT_EQ(hidDevices, expectedDevices);
    EXPECT_EQ(hidStates, expectedStates);
    // Exit code 0 as soon as one instrument is found, 1 otherwise, including a bed with no
    // instrument at all.
    EXPECT_EQ(exitCode, expectedStates.contains("found") ? 0 : 1) << out.toStdString();
}

} // namespace
} // namespace zlv::testing
