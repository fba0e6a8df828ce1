/*
 * Compares successive snapshots of present targets using BenchTarget equality.
 */
#include "identify/BenchRoster.h"

#include <algorithm>
#include <utility>

namespace zlv {

namespace {

bool contains(const std::vector<BenchTarget> &targets, const BenchTarget &target) {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

} // namespace

BenchRoster::Changes BenchRoster::update(std::vector<BenchTarget> present) {
    Changes changes;
    for (const BenchTarget &target : present)
        if (!contains(present_, target) && !contains(changes.appeared, target))
            changes.appeared.push_back(target);
    for (const BenchTarget &target : present_)
        if (!contains(present, target))
            changes.gone.push_back(target);
    // The new list is kept as given, duplicates included.
    present_ = std::move(present);
    return changes;
}

} // namespace zlv
