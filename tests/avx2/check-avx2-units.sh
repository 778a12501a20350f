#!/usr/bin/env bash
# usage: check-avx2-units.sh NM "AVX2_OBJECT;..." "OTHER_OBJECT;..."
# Object files built without optimisation, where every inline function a unit uses
# stays out of line as a weak symbol. Fails when an AVX2 unit's object defines a
# weak function that one of the other objects defines too (the linker could give
# the other units the AVX2 copy), or has a static initialiser (it would run on
# every CPU when the library loads). Weak data is the same on every CPU and may be
# shared. Why and how to mend it: source/processor/dsp/Avx2Unit.h.
set -euo pipefail

nm=$1
IFS=';' read -ra avx2Objects <<< "$2"
IFS=';' read -ra otherObjects <<< "$3"

weakFunctions() {
    "$nm" --defined-only "$@" | awk '$2 == "W" { print $3 }' | sort -u
}

others=$(mktemp)
trap 'rm -f "$others"' EXIT
weakFunctions "${otherObjects[@]}" > "$others"

failed=0

for object in "${avx2Objects[@]}"; do
    unit=$(basename "$object" .o)
    shared=$(weakFunctions "$object" | comm -12 - "$others")

    if [[ -n $shared ]]; then
        echo "$unit defines weak functions that other units define too:"
        c++filt <<< "$shared" | sed 's/^/    /'
        failed=1
    fi

    if "$nm" "$object" | grep '_GLOBAL__sub_I_' > /dev/null; then
        echo "$unit has a static initialiser"
        failed=1
    fi
done

if (( failed == 0 )); then
    echo "${#avx2Objects[@]} AVX2 units share no function with ${#otherObjects[@]} other units"
fi

exit "$failed"
