#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zlv {

// Senders on 127.0.0.1 in threads of their own, with plain sockets: all connect, then each sends
// every piece in turn, then all close. Joined on destruction.
class LoopbackSenders {
public:
    // `clients` senders, all connecting at once, each sending every piece of `pieces`.
    LoopbackSenders(std::uint16_t port, int clients, std::vector<std::string> pieces);
    ~LoopbackSenders() { join(); }

    // Waits until every sender has closed.
    void join();
    // Sends that failed, counted once joined.
    int failed() const { return failed_; }

private:
    std::vector<std::thread> threads_;
    int failed_ = 0;
};

} // namespace zlv
