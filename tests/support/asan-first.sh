#!/bin/sh
# Runs "$2 ..." with the AddressSanitizer runtime "$1" first in LD_PRELOAD, in front of what is there.
# umockdev's runners start their child with their own preload library in LD_PRELOAD, and ASan must be
# loaded first.
asan=$1
shift
LD_PRELOAD="$asan${LD_PRELOAD:+:$LD_PRELOAD}" exec "$@"
