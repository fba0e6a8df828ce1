#include "reports/ReportBuilder.h"
#include "support/LoopbackSenders.h"

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

// The report stream of the real `zlv-analyser --listen --json` into /dev/null, fed over loopback
// by one sender on one connection or by a hundred at once, against the floor of reading the same
// bytes from the same sockets and nothing else. Each run sends 100,000 valid reports and ends when
// the program has shown them all (--count), or after a minute.
namespace {

using namespace zlv;

constexpr int kReports = 100000;
constexpr int kReportsPerPiece = 100;
constexpr int kBoundMs = 60000;

// What every sender sends, in writes of a hundred reports.
std::vector<std::string> piecesFor(int senders) {
    std::string piece;
    for (int i = 0; i < kReportsPerPiece; ++i)
        piece += ReportBuilder("2512345").text();
    return std::vector<std::string>(static_cast<std::size_t>(kReports / senders / kReportsPerPiece), piece);
}

double seconds(const timeval &time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// CPU seconds (user + system) of the children this process has waited for.
double childrenCpu() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds a running process has used so far (to clock ticks).
double processCpu(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // utime and stime are the 14th and 15th fields; the name (2nd) holds no blank here.
    double ticks = 0;
    for (int index = 1; index <= 15 && stat >> field; ++index)
        if (index >= 14)
            ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double threadCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void reportCounters(benchmark::State &state, double cpuSeconds) {
    state.counters["reports_per_s"] = benchmark::Counter(kReports, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["cpu_us_per_report"] = cpuSeconds * 1e6 / kReports / static_cast<double>(state.iterations());
}

void ListenJson(benchmark::State &state) {
    const int senders = static_cast<int>(state.range(0));
    const std::vector<std::string> pieces = piecesFor(senders);
    double cpu = 0;
    for (auto _ : state) {
        QProcess analyser;
        analyser.setStandardOutputFile(QProcess::nullDevice());
        analyser.setReadChannel(QProcess::StandardError);
        analyser.start(QStringLiteral(ZLV_ANALYSER),
                       {"--listen", "--json", "--tcp-port", "0", "--count", QString::number(kReports)});
        QByteArray announced;
        while (!announced.contains('\n') && analyser.waitForReadyRead(10000))
            announced += analyser.readAllStandardError();
        const int at = announced.indexOf("listening on port ");
        if (at < 0) {
            state.SkipWithError("the analyser announced no port");
            break;
        }
        const auto port = static_cast<std::uint16_t>(announced.mid(at + 18).trimmed().toUShort());
        const double cpuBefore = childrenCpu();
        const double startupCpu = processCpu(analyser.processId());

        QElapsedTimer clock;
        clock.start();
        LoopbackSenders sending(port, senders, pieces);
        const bool ended = analyser.waitForFinished(kBoundMs);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!ended) {
            analyser.kill();
            analyser.waitForFinished();
            // A report cut in two never shows: a sender thread held over 500 ms in the middle of one
            // is a quiet sender to the listener.
            state.SkipWithError("the analyser did not show every report within a minute");
            break;
        }
        sending.join();
        cpu += childrenCpu() - cpuBefore - startupCpu;
        if (analyser.exitCode() != 0 || sending.failed() != 0) {
            state.SkipWithError("a send failed, or not every report was shown");
            break;
        }
    }
    reportCounters(state, cpu);
}
BENCHMARK(ListenJson)->Arg(1)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A listening socket on 127.0.0.1 that reads whatever its connections send and throws it away.
class FloorReader {
public:
    FloorReader() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), size);
        ::listen(listener_, SOMAXCONN);
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~FloorReader() { ::close(listener_); }

    std::uint16_t port() const { return port_; }

    // Reads until `bytes` have come or `boundMs` have passed; gives the bytes read and the CPU
    // seconds of this thread while reading.
    std::pair<std::size_t, double> read(std::size_t bytes, int boundMs) {
        const double cpuBefore = threadCpu();
        std::vector<pollfd> polled{{listener_, POLLIN, 0}};
        std::vector<char> buffer(64 * 1024);
        std::size_t received = 0;
        QElapsedTimer clock;
        clock.start();
        while (received < bytes && clock.elapsed() < boundMs) {
            if (::poll(polled.data(), polled.size(), 100) <= 0)
                continue;
            if (polled[0].revents & POLLIN)
                polled.push_back({::accept(listener_, nullptr, nullptr), POLLIN, 0});
            for (std::size_t i = 1; i < polled.size(); ++i) {
                if (!(polled[i].revents & (POLLIN | POLLHUP)))
                    continue;
                const auto got = ::read(polled[i].fd, buffer.data(), buffer.size());
                if (got > 0) {
                    received += static_cast<std::size_t>(got);
                    continue;
                }
                ::close(polled[i].fd);
                polled.erase(polled.begin() + static_cast<std::ptrdiff_t>(i--));
            }
        }
        for (std::size_t i = 1; i < polled.size(); ++i)
            ::close(polled[i].fd);
        return {received, threadCpu() - cpuBefore};
    }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
};

// The floor: the same bytes from the same senders, read from the sockets and dropped.
void ReadSocketFloor(benchmark::State &state) {
    const int senders = static_cast<int>(state.range(0));
    const std::vector<std::string> pieces = piecesFor(senders);
    const std::size_t bytes = pieces.size() * pieces.front().size() * static_cast<std::size_t>(senders);
    double cpu = 0;
    for (auto _ : state) {
        FloorReader reader;
        QElapsedTimer clock;
        clock.start();
        LoopbackSenders sending(reader.port(), senders, pieces);
        const auto [received, readCpu] = reader.read(bytes, kBoundMs);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        sending.join();
        cpu += readCpu;
        if (received != bytes || sending.failed() != 0) {
            state.SkipWithError("not every byte arrived within a minute");
            break;
        }
    }
    reportCounters(state, cpu);
}
BENCHMARK(ReadSocketFloor)->Arg(1)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
