#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zlv {

// Cuts the byte stream of one connection into queue lines, whatever the receive boundaries.
// A report starts at a field (the start of the pending text, or just after an "@") whose text
// holds the tag; it is complete at its 61st "@", or cut short where the next report starts.
// Text before a report start is a line of its own. Every line ends with the sender's address
// and "@".
class ReportFraming {
public:
    // Pending text beyond this is queued as it stands, which bounds memory per connection.
    static constexpr std::size_t kPendingLimit = std::size_t{64} * 1024;

    explicit ReportFraming(std::string address);

    // Appends received bytes; gives the lines they complete, in order.
    std::vector<std::string> feed(std::string_view bytes);

    // Queues the pending text as it stands (on close or after an idle pause); none when nothing waits.
    std::optional<std::string> flush();

    // What is held back, waiting for the rest of its line.
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    void scan(std::vector<std::string> &lines);
    void queue(std::size_t length, std::vector<std::string> &lines);

    std::string address_;
    std::string pending_;
    bool inReport_ = false;      // the pending text begins at a report start
    int reportFieldEnds_ = 0;    // "@" seen since that start
    std::size_t fieldStart_ = 0; // the field not yet ended by "@"
    std::size_t scannedTo_ = 0;  // how much of that field has been searched
};

} // namespace zlv
