// The networked instruments window: one row per instrument, through the real listener and tick.
#include "MainWindowFixture.h"

#include "reports/ReportBuilder.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

using NetworkInstrumentsWindow = MainWindowFixture;

// Sends from a loopback address of its own.
bool sendFrom(const char *address, quint16 port, const std::string &bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool sent = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0 &&
                      ::connect(fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0 &&
                      ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0)
        ::close(fd);
    return sent;
}

QString cell(const QTableView &view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

// Every report read, shown or not.
std::size_t reportsRead(const TFNetwork &window) {
    std::size_t read = 0;
    for (const InstrumentRow &row : window.table().rows())
        read += row.shown + row.notShown;
    return read;
}

TEST_F(NetworkInstrumentsWindow, ShowsEveryInstrumentSortedWithItsCountsAndLastFailure) {
    fakeHotkeys->press(TFMain::kShowNetworkHotkey);
    TFNetwork &window = networkWindow;
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Сетевые приборы"));
    const quint16 port = session->listener().serverPort();
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("2512345").text()));
    ASSERT_TRUE(sendFrom("127.0.0.3", port, ReportBuilder("3700000").text()));
    // A second instrument behind the same address (a gateway) is a row of its own.
    ASSERT_TRUE(sendFrom("127.0.0.3", port, ReportBuilder("3799999").text()));
    ASSERT_TRUE(sendFrom("127.0.0.4", port, ReportBuilder("4100000").field(9, "x").text()));
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("2512345").text()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportsRead(window) == 5; }, 5000));
    // The view caught up at the end of the tick that read them, not on a timer of its own.
    const QTableView &view = *window.GridInstruments();
    ASSERT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Shown), "2");

    EXPECT_EQ(view.model()->headerData(InstrumentTableModel::Model, Qt::Horizontal).toString(),
              QStringLiteral("Модель прибора"));
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Sender), "127.0.0.2");
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Model), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Version), "V1.0");
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Identifier), "3D2DB0CF9BBAE5168D453D2959FA684E");
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Number), "2512345");
    EXPECT_FALSE(view.model()->index(0, InstrumentTableModel::LastReport).data().toDateTime().isNull());
    EXPECT_EQ(cell(view, 1, InstrumentTableModel::Model), QStringLiteral("ЗЛВ-РДС(37)"));
    EXPECT_EQ(cell(view, 1, InstrumentTableModel::Number), "3700000");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Sender), "127.0.0.3");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Number), "3799999");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Shown), "1");
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::Sender), "127.0.0.4");
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::Model), " ") << "nothing shown from it";
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::Shown), "0");
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::NotShown), "1");
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::LastFailure),
              QStringLiteral("поле 9 (reportTime) «x»: не целое число (день)"));
    EXPECT_EQ(values().first(), QStringLiteral("ЗЛВ-РДС(25)")) << "the grid still shows the last report of a tick";

    // A screen reader reaches it as it reaches the grid: by its name, its column headers and cells.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window.GridInstruments());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Сетевые приборы"));
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->columnDescription(InstrumentTableModel::Model),
              QStringLiteral("Модель прибора"));
    QAccessibleInterface *identifier = table->tableInterface()->cellAt(0, InstrumentTableModel::Identifier);
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->text(QAccessible::Name), "3D2DB0CF9BBAE5168D453D2959FA684E");

    view.horizontalHeader()->setSortIndicator(InstrumentTableModel::Shown, Qt::DescendingOrder);
    EXPECT_EQ(cell(view, 0, InstrumentTableModel::Sender), "127.0.0.2");
    EXPECT_EQ(cell(view, 3, InstrumentTableModel::Sender), "127.0.0.4");

    window.close();
    EXPECT_FALSE(window.isVisible());
    fakeHotkeys->press(TFMain::kShowNetworkHotkey);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(view.model()->rowCount(), 4) << "closing only hides it";
}

// The tooltip the view shows over a cell, as the pointer resting there asks for it.
QString toolTipOver(QTableView &view, const QModelIndex &index) {
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::text();
}

// Run at a scale of 1 and, as WindowAtScale2, of 2.
TEST_F(NetworkInstrumentsWindow, ColumnsFitTheWidestValuesAndTheWindowStaysOnTheScreen) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    // Near the screen's right edge, where centring the window on the main window would cut it.
    const QRect screen = main->screen()->availableGeometry();
    main->move(screen.right() - main->width(), screen.top());
    main->show();
    const quint16 port = session->listener().serverPort();
    // The widest address, model, number and identifier, and a failed field as long as the table keeps.
    ASSERT_TRUE(sendFrom("127.255.255.254", port, ReportBuilder("-2147483648").text()));
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("2512345").text()));
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("4100000").field(20, std::string(300, '8')).text()));
    fakeHotkeys->press(TFMain::kShowNetworkHotkey);
    TFNetwork &window = networkWindow;
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportsRead(window) == 3; }, 5000));
    QTest::qWait(ReportPipeline::kTickMs);
    QTableView &view = *window.GridInstruments();
    ASSERT_EQ(view.model()->rowCount(), 3);

    EXPECT_TRUE(screen.contains(window.frameGeometry())) << "the window reaches past the screen";
    const int frame = window.frameGeometry().width() - view.width();
    EXPECT_EQ(window.frameGeometry().width(),
              std::min(view.horizontalHeader()->length() + 2 * view.frameWidth() + frame, screen.width()))
        << "as wide as its columns, or as the screen where they need more";
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(&view)->tableInterface();
    ASSERT_NE(table, nullptr);
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            const QModelIndex index = view.model()->index(row, column);
            SCOPED_TRACE(index.data().toString().toStdString());
            // The text as the view draws it needs no more than the cell a screen reader is told of.
            QAccessibleInterface *accessibleCell = table->cellAt(row, column);
            ASSERT_NE(accessibleCell, nullptr);
            EXPECT_LE(view.itemDelegateForIndex(index)->sizeHint(option, index).width(),
                      accessibleCell->rect().width());
        }
    }

    // Rows by sender, then in the order heard: 2512345, 4100000, then the widest address.
    ASSERT_EQ(cell(view, 1, InstrumentTableModel::Number), "4100000");
    const QModelIndex identifier = view.model()->index(0, InstrumentTableModel::Identifier);
    EXPECT_EQ(toolTipOver(view, identifier), "3D2DB0CF9BBAE5168D453D2959FA684E");
    const QModelIndex failure = view.model()->index(1, InstrumentTableModel::LastFailure);
    ASSERT_TRUE(failure.data().toString().contains(QStringLiteral("поле 20")));
    EXPECT_EQ(toolTipOver(view, failure), failure.data().toString());
    // A cell's tooltip gives its value whole however narrow the user makes its column.
    view.setColumnWidth(InstrumentTableModel::Sender, 10);
    const QModelIndex sender = view.model()->index(2, InstrumentTableModel::Sender);
    EXPECT_EQ(toolTipOver(view, sender), "127.255.255.254");
}

// Columns are fitted to the rows in view, so that a tick costs the same for ten rows or ten
// thousand; a row scrolled into view widens its column at once.
TEST(NetworkInstrumentsColumns, ARowScrolledIntoViewWidensItsColumn) {
    TFNetwork window;
    DeviceReport report;
    const IdentityTriple identity{"ЗЛВ-РДС(25)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
    for (int i = 10; i < 60; ++i) {
        report.number = std::to_string(2500000 + i);
        window.record("10.0.0." + std::to_string(i), identity, {}, report);
    }
    report.number = std::string(InstrumentTable::kNumberBytes, '7');
    window.record("10.0.0.99", identity, {}, report);
    const QWidget anchor;
    window.showOnce(anchor);
    QTableView &view = *window.GridInstruments();
    ASSERT_EQ(view.model()->rowCount(), 51);
    const QModelIndex widest = view.model()->index(50, InstrumentTableModel::Number);
    ASSERT_EQ(widest.data().toString().size(), InstrumentTable::kNumberBytes);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    const int needed = view.itemDelegateForIndex(widest)->sizeHint(option, widest).width();
    EXPECT_LT(view.columnWidth(InstrumentTableModel::Number), needed) << "a row out of view is not measured";
    view.scrollToBottom();
    EXPECT_GE(view.columnWidth(InstrumentTableModel::Number), needed);
}

} // namespace
} // namespace zlv::testing
