#include "UsbBeds.h"

#include "shell/TFMain.h"
#include "shell/TFTest.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

QStringList gridValues(const TFMain &main) {
    QStringList values;
    for (int row = 0; row < 3; ++row)
        values << main.StringGridInfo()->item(row, 1)->text();
    return values;
}

QString joinedLines(const std::vector<std::string> &lines) {
    QStringList joined;
    for (const std::string &line : lines)
        joined << QString::fromStdString(line);
    return joined.join('\n');
}

// The program's own window with the platform's services; only the error box is recorded instead of shown.
TEST(WindowInBed, ShowsTheBedsInstrumentAndListsItsConvertersInTheLogWindow) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    QStringList errors;
    MainWindowServices services = platformServices();
    services.reportError = [&](const QString &message) { errors << message; };
    TFTest logWindow;
    TFMain main(logWindow, std::move(services));
    const QStringList before{"-", "-", "-"};
    main.writeIdentity({"-", "-", "-"});
    main.ComboBoxCOM()->setEditText(kAbsentPort);
    // Another program on this machine may hold port 8888; the window then says so at start, which is
    // not what this test is about.
    errors.clear();

    main.ButtonInit()->click();

    // The identification may finish after the click has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.ButtonInit()->isEnabled() && gridValues(main) != before; }, 10000));
    const IdentityTriple &shown = bed->shown;
    EXPECT_EQ(gridValues(main), (QStringList{QString::fromStdString(shown.model), QString::fromStdString(shown.version),
                                             QString::fromStdString(shown.identifier)}));
    EXPECT_EQ(logWindow.Memo2()->toPlainText(), joinedLines(ftdiLogLines(bed->ftdi)));
    EXPECT_TRUE(main.log().queue().empty()) << "the listing never reaches the queue";
    EXPECT_TRUE(errors.isEmpty()) << "the identification reports no error: " << errors.join('\n').toStdString();
}

} // namespace
} // namespace zlv::testing
