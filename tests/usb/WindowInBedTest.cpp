#include "UsbBeds.h"

#include "app/Platform.h"
#include "app/PlatformHotkeys.h"
#include "gui/AnalyserWindows.h"
#include "gui/TFTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

std::vector<std::string> gridValues(const TFMain &main) {
    std::vector<std::string> values;
    for (int row = 0; row < 3; ++row)
        values.push_back(main.StringGridInfo()->item(row, 1)->text().toStdString());
    return values;
}

std::vector<std::string> lines(const QString &text) {
    std::vector<std::string> split;
    for (const QString &line : text.split('\n'))
        split.push_back(line.toStdString());
    return split;
}

// The program's own window with the platform's services; only the error box is recorded instead of shown.
TEST(WindowInBed, ShowsTheBedsInstrumentAndListsItsConvertersInTheLogWindow) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    QStringList errors;
    AnalyserWindows windows(platform::deviceServices(), platform::globalHotkeys(),
                            [&](const QString &message) { errors << message; },
                            {platform::deviceServices(), platform::watchDevices});
    TFMain &main = windows.mainWindow;
    TFTest &logWindow = windows.logWindow;
    const std::vector<std::string> before{"-", "-", "-"};
    main.showIdentity({"-", "-", "-"});
    main.ComboBoxCOM()->setEditText(kAbsentPort);
    // Another program on this machine may hold port 8888, and offscreen no key is global; the window
    // says so at start, which is not what this test is about.
    errors.clear();
    logWindow.Memo2()->clear();

    main.ButtonInit()->click();

    // The identification may finish after the click has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.ButtonInit()->isEnabled() && gridValues(main) != before; }, 10000));
    const IdentityTriple &shown = bed->shown;
    EXPECT_EQ(gridValues(main), (std::vector<std::string>{shown.model, shown.version, shown.identifier}));
    // The listing as it was made, the absent port when it was tried, then the window's one line on what decided.
    std::vector<std::string> logLines = lines(logWindow.Memo2()->toPlainText());
    ASSERT_FALSE(logLines.empty());
    const std::string decided = logLines.back();
    logLines.pop_back();
    if (bed->source != "ftdi") {
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines.back().find(kAbsentPort), std::string::npos) << logLines.back();
        logLines.pop_back();
    }
    EXPECT_EQ(logLines, ftdiLogLines(bed->ftdi));
    if (bed->source != "none") {
        EXPECT_NE(decided.find(shown.model), std::string::npos) << decided;
    }
    EXPECT_TRUE(windows.session.log().queue().empty()) << "the listing never reaches the queue";
    EXPECT_TRUE(errors.isEmpty()) << "the identification reports no error: " << errors.join('\n').toStdString();
}

} // namespace
} // namespace zlv::testing
