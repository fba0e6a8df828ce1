#include "reports/ReportBuilder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The listener at the open-file limit: more senders wait than the program has descriptors for.
namespace {

using namespace std::chrono_literals;

constexpr rlim_t kFileLimit = 64;
constexpr int kSenders = 200;

// CPU time (user + system) the process has used so far, in clock ticks.
long cpuTicks(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // After the command name in parentheses: fields 14 and 15 are utime and stime.
    std::getline(stat, field, ')');
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && stat >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

TEST(ListenUnderFileLimit, WaitsWithoutSpinningAndTakesEveryReportOnceDescriptorsFree) {
    QProcess analyser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    analyser.setProcessEnvironment(environment);
    analyser.setChildProcessModifier([] {
        const rlimit limit{kFileLimit, kFileLimit};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    analyser.start(QStringLiteral(ZLV_ANALYSER),
                   {"--listen", "--tcp-port", "0", "--json", "--count", QString::number(kSenders)});
    ASSERT_TRUE(analyser.waitForStarted(10000));
    QByteArray err;
    quint16 port = 0;
    const QDeadlineTimer started(10000);
    analyser.setReadChannel(QProcess::StandardError);
    // A start slower than a second (a sanitizer build) is waited for up to the deadline.
    while (port == 0 && !started.hasExpired() && analyser.state() == QProcess::Running) {
        analyser.waitForReadyRead(100);
        err += analyser.readAllStandardError();
        if (const auto at = err.indexOf("listening on port "); at >= 0 && err.indexOf('\n', at) > at)
            port = static_cast<quint16>(err.mid(at + 18, err.indexOf('\n', at) - at - 18).toUShort());
    }
    ASSERT_NE(port, 0) << err.toStdString();

    // Every sender sends its report and holds its connection: most of them must wait.
    const std::string report = zlv::ReportBuilder("2512345").text();
    std::vector<int> senders;
    for (int i = 0; i < kSenders; ++i) {
        const int fd = connectTo(port);
        ASSERT_GE(fd, 0) << "sender " << i;
        ASSERT_EQ(::send(fd, report.data(), report.size(), MSG_NOSIGNAL), static_cast<ssize_t>(report.size()));
        senders.push_back(fd);
    }
    std::this_thread::sleep_for(500ms);
    const long before = cpuTicks(analyser.processId());
    std::this_thread::sleep_for(2s);
    const long used = cpuTicks(analyser.processId()) - before;
    // A loop on a failing accept takes the whole core (about 200 ticks here).
    EXPECT_LT(used, 40) << "clock ticks of CPU in 2 s while at the limit";

    for (const int fd : senders)
        ::close(fd);
    ASSERT_TRUE(analyser.waitForFinished(30000))
        << "not every report arrived: " << analyser.readAllStandardError().toStdString();
    EXPECT_EQ(analyser.exitStatus(), QProcess::NormalExit);
    const QList<QByteArray> records = analyser.readAllStandardOutput().trimmed().split('\n');
    EXPECT_EQ(records.size(), kSenders);
    for (const QByteArray &record : records)
        EXPECT_TRUE(record.contains("\"shown\":true")) << record.toStdString();
    EXPECT_EQ(analyser.exitCode(), 0) << (err + analyser.readAllStandardError()).toStdString();
}

} // namespace
