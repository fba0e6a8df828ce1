#pragma once

namespace zlv {

// The peak resident memory of this process so far, in KiB; -1 where the system does not say.
long peakResidentKiB();

} // namespace zlv
