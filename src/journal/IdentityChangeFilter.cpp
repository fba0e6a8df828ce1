/*
 * Keeps a bounded, most-recent-first record of sender and number pairs with their last remembered
 * identity. byKey_ points into recent_, so finding a pair, moving it to the front and dropping the
 * oldest need no search. isNew only reads and refreshes, remember stores, and forget drops a pair.
 */
#include "journal/IdentityChangeFilter.h"

namespace zlv {

namespace {

// An address holds no NUL, so the pair reads back one way only.
std::string keyOf(const std::string &address, const std::string &number) {
    std::string key = address;
    key += '\0';
    key += number;
    return key;
}

} // namespace

IdentityChangeFilter::IdentityChangeFilter(std::size_t capacity) : capacity_(capacity) {}

bool IdentityChangeFilter::isNew(const std::string &address, const std::string &number,
                                 const IdentityTriple &identity) {
    const auto found = byKey_.find(keyOf(address, number));
    if (found == byKey_.end())
        return true;
    // splice moves the node without invalidating iterators, so byKey_ stays valid.
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->identity != identity;
}

void IdentityChangeFilter::remember(const std::string &address, const std::string &number,
                                    const IdentityTriple &identity) {
    std::string key = keyOf(address, number);
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        found->second->identity = identity;
        recent_.splice(recent_.begin(), recent_, found->second);
        return;
    }
    recent_.push_front({key, identity});
    byKey_.emplace(std::move(key), recent_.begin());
    // With capacity 2, a third new pair makes size 3 and the back is evicted; with capacity 0 the
    // pair just added goes at once.
    if (recent_.size() > capacity_) {
        // The map is erased first, while the key is still read from the list node that pop_back
        // destroys.
        byKey_.erase(recent_.back().key);
        recent_.pop_back();
    }
}

void IdentityChangeFilter::forget(const std::string &address, const std::string &number) {
    if (const auto found = byKey_.find(keyOf(address, number)); found != byKey_.end()) {
        recent_.erase(found->second);
        byKey_.erase(found);
    }
}

} // namespace zlv
