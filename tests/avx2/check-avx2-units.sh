#!/usr/bin/env bash
# usage: check-avx2-units.sh NM "AVX2_OBJECT;..."
# Object files built without optimisation, where every inline function a unit uses
# stays out of line as a weak symbol. Fails when an AVX2 unit's object defines a
# weak function outside orvane::avx2, the namespace only AVX2 units use (any other
# unit could be given the AVX2 copy by the linker), or has a static initialiser (it
# would run on every CPU when the library loads). Weak data is the same on every
# CPU and may be shared. Why and how to mend it: source/processor/dsp/Avx2Unit.h.
set -euo pipefail

nm=$1
IFS=';' read -ra avx2Objects <<< "$2"

failed=0

for object in "${avx2Objects[@]}"; do
    unit=$(basename "$object" .o)
    shared=$("$nm" --defined-only "$object" | awk '$2 == "W" { print $3 }' | c++filt | grep -v '^orvane::avx2::' || true)

    if [[ -n $shared ]]; then
        echo "$unit defines weak functions that other units may define too:"
        sed 's/^/    /' <<< "$shared"
        failed=1
    fi

    if "$nm" "$object" | grep '_GLOBAL__sub_I_' > /dev/null; then
        echo "$unit has a static initialiser"
        failed=1
    fi
done

if (( failed == 0 )); then
    echo "${#avx2Objects[@]} AVX2 units define no weak function outside orvane::avx2"
fi

exit "$failed"
