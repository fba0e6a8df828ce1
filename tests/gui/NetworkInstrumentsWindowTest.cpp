// The networked instruments window: one row per sender, through the real listener and tick.
#include "MainWindowFixture.h"

#include "reports/ReportBuilder.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

using NetworkInstrumentsWindow = MainWindowFixture;

// Sends from a loopback address of its own, so that each sender is a row.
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

TEST_F(NetworkInstrumentsWindow, ShowsEverySenderSortedWithItsCountsAndLastFailure) {
    fakeHotkeys->press(TFMain::kShowNetworkHotkey);
    TFNetwork &window = networkWindow;
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Сетевые приборы"));
    const quint16 port = session->listener().serverPort();
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("2512345").text()));
    ASSERT_TRUE(sendFrom("127.0.0.3", port, ReportBuilder("3700000").text()));
    ASSERT_TRUE(sendFrom("127.0.0.4", port, ReportBuilder("4100000").field(9, "x").text()));
    ASSERT_TRUE(sendFrom("127.0.0.2", port, ReportBuilder("2512345").text()));
    const auto reportsRead = [&] {
        std::size_t read = 0;
        for (const InstrumentRow &row : window.table().rows())
            read += row.shown + row.notShown;
        return read;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportsRead() == 4; }, 5000));
    // The view caught up at the end of the tick that read them, not on a timer of its own.
    const QTableView &view = *window.GridInstruments();
    ASSERT_EQ(view.model()->rowCount(), 3);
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
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Sender), "127.0.0.4");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Model), " ") << "nothing shown from it";
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Shown), "0");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::NotShown), "1");
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::LastFailure),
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
    EXPECT_EQ(cell(view, 2, InstrumentTableModel::Sender), "127.0.0.4");

    window.close();
    EXPECT_FALSE(window.isVisible());
    fakeHotkeys->press(TFMain::kShowNetworkHotkey);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(view.model()->rowCount(), 3) << "closing only hides it";
}

} // namespace
} // namespace zlv::testing
