#pragma once

#include "identify/BenchOutcome.h"

#include <QString>

namespace zlv {

// One row of a bench as a script reads it. Text: kind, device, state, model, version, identifier
// and reason, separated by tabs (an empty field where there is nothing). JSON: one object.
QString benchTextRecord(const BenchOutcome &bench);
QString benchJsonRecord(const BenchOutcome &bench);

// A device that went away, for --watch: the same fields, with "gone" as the state.
QString goneTextRecord(const BenchTarget &target);
QString goneJsonRecord(const BenchTarget &target);

} // namespace zlv
