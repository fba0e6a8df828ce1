#pragma once

#include "common/IdentityTriple.h"

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace zlv {

// Which networked instruments' identities are worth an entry: a sender and number seen for the
// first time, or one whose identity differs from the one last remembered for it. Remembers the
// `capacity` most recently seen, so a flood of senders costs bounded memory; one forgotten and
// seen again counts as new.
class IdentityChangeFilter {
public:
    explicit IdentityChangeFilter(std::size_t capacity);

    // True when this identity is new or changed for the sender and number. Either way it becomes
    // the most recently seen; it is remembered only by remember().
    bool isNew(const std::string &address, const std::string &number, const IdentityTriple &identity);
    void remember(const std::string &address, const std::string &number, const IdentityTriple &identity);
    // As if the sender and number had never been seen.
    void forget(const std::string &address, const std::string &number);

private:
    struct Known {
        std::string key;
        IdentityTriple identity;
    };

    std::size_t capacity_;
    // Most recently seen first.
    std::list<Known> recent_;
    std::unordered_map<std::string, std::list<Known>::iterator> byKey_;
};

} // namespace zlv
