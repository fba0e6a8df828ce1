/*
 * Serves an InstrumentModel on the master side of a pseudo-terminal from a thread of its own,
 * while the host opens the slave's path. The constructor opens the terminal raw at 9600, makes the
 * master non-blocking and creates a stop pipe before it starts the thread. The destructor writes
 * one byte to that pipe, which wakes the thread's poll, and joins the thread before closing the
 * descriptors. The thread reads one byte at a time, counts it, then writes the model's reply
 * bytes, each after an optional pause that the same pipe can cut short.
 */
#include "PtyInstrument.h"

#include "InstrumentModel.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace zlv {

namespace {

[[noreturn]] void throwSystemError(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void closeIfOpen(int fd) {
    if (fd >= 0)
        ::close(fd);
}

} // namespace

PtyInstrument::PtyInstrument(const InstrumentBehaviour &behaviour) {
    // Raw from the start: with the default echo, whatever the instrument sends while no host holds the
    // line (a late answer) would come back to it as input.
    termios raw{};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B9600);
    std::array<char, 128> name{};
    // openpty writes the slave's name into this buffer; that path is what the host opens.
    if (::openpty(&master_, &slave_, name.data(), &raw, nullptr) != 0)
        throwSystemError("openpty");
    path_ = name.data();
    // Never block on a host that stops reading: a reply that does not fit is lost, as on a real line.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    int stopPipe[2];
    // errno is saved first, since the closes that follow may change it.
    if (::pipe(stopPipe) != 0) {
        const int error = errno;
        closeIfOpen(master_);
        closeIfOpen(slave_);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    stopRead_ = stopPipe[0];
    stopWrite_ = stopPipe[1];
    // The thread starts last, once every descriptor it uses is set; it takes its own copy of the
    // behaviour.
    thread_ = std::thread(&PtyInstrument::serve, this, behaviour);
}

PtyInstrument::~PtyInstrument() {
    const char stop = 0;
    // Retried while interrupted; the byte's value does not matter, only that the stop pipe becomes
    // readable.
    while (::write(stopWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    // Descriptors already closed by a vanish are -1 and are skipped.
    for (const int fd : {master_, slave_, stopRead_, stopWrite_})
        closeIfOpen(fd);
}

void PtyInstrument::serve(InstrumentBehaviour behaviour) {
    InstrumentModel model(behaviour);
    for (;;) {
        std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {stopRead_, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A stop request ends the loop even when host bytes are waiting.
        if (fds[1].revents != 0)
            return;
        std::uint8_t byte = 0;
        const ssize_t got = ::read(master_, &byte, 1);
        // The master is non-blocking, so a wake-up with nothing to read returns here and polls
        // again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // End of file or any other read error ends the thread.
        if (got != 1)
            return;
        ++received_;
        // The K-th byte itself gets no answer; closing the slave as well leaves nothing holding
        // the terminal open.
        if (behaviour.vanishAfter && received_ >= *behaviour.vanishAfter) {
            ::close(std::exchange(master_, -1));
            ::close(std::exchange(slave_, -1));
            return;
        }
        for (const std::uint8_t reply : model.receive(byte)) {
            if (!pause(behaviour.answerDelay))
                return;
            // A reply byte the full buffer refuses is dropped, not retried.
            if (::write(master_, &reply, 1) < 0 && errno != EAGAIN)
                return;
        }
    }
}

bool PtyInstrument::pause(std::chrono::milliseconds delay) const {
    if (delay.count() <= 0)
        return true;
    pollfd stop{stopRead_, POLLIN, 0};
    // poll gives 0 only when the delay runs out with no stop byte; a stop byte or an error ends
    // the pause with false. The stop byte is never read, so once it is written every later poll
    // sees it too.
    return ::poll(&stop, 1, static_cast<int>(delay.count())) == 0;
}

} // namespace zlv
