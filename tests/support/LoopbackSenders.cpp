/*
 * Drives many plain TCP clients at a loopback port from at most 16 threads, without Qt, to load a
 * listener. The constructor starts the threads at once. Each thread connects its share of clients,
 * sends every piece to each of its sockets in turn, closes them, and adds its failure count into
 * failed_. join has to return before failed is read, because threads add to the count as they end.
 */
#include "support/LoopbackSenders.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string_view>

namespace zlv {

namespace {

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and a zero or negative result gives false.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // Bounds connect and send: a handshake the listener's queue refused is retried for minutes.
    const timeval bound{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

// Example: clients 40 gives 16 threads, and thread 3 takes clients 3, 19 and 35; clients 0 or
// fewer starts no thread.
LoopbackSenders::LoopbackSenders(std::uint16_t port, int clients, std::vector<std::string> pieces) {
    // A few threads share the clients, so that a thousand senders need not be a thousand threads.
    const int threads = std::min(clients, 16);
    for (int t = 0; t < threads; ++t)
        threads_.emplace_back([this, port, clients, threads, t, pieces] {
            std::vector<int> sockets;
            for (int c = t; c < clients; c += threads)
                sockets.push_back(connectTo(port));
            int failed = 0;
            for (const auto &piece : pieces)
                for (int fd : sockets)
                    failed += fd >= 0 && sendAll(fd, piece) ? 0 : 1;
            for (int fd : sockets)
                if (fd >= 0)
                    ::close(fd);
            // atomic_ref lets the threads add into the shared plain int at the same time without a
            // data race.
            std::atomic_ref<int>(failed_).fetch_add(failed);
        });
}

void LoopbackSenders::join() {
    for (auto &thread : threads_)
        if (thread.joinable())
            thread.join();
}

} // namespace zlv
