#!/usr/bin/env bash
# usage: tools/ardour-scenarios.sh [BUNDLE]
# Runs the built plug-in (by default build/source/Orvane_artefacts/Release/VST3/Orvane.vst3)
# in Debian's Ardour 7 without a window: ardour7-lua, Ardour's Lua session tool, on its
# dummy audio engine. Each scenario (tools/ardour/scenarios.lua) runs in a fresh
# ardour7-lua and prints "PASS name" or "FAIL name: what differed". Exits 1 when any
# scenario failed, 2 when the scenarios could not be run at all.
# Installs Debian's ardour package when ardour7-lua is missing (through sudo when not
# root). Ardour runs with a temporary home, so the user's own Ardour configuration,
# plug-in cache and ~/.vst3 stay untouched; everything is removed at the end unless
# ORVANE_ARDOUR_KEEP=1, which keeps the sessions and logs and prints where they are.
set -euo pipefail
cd "$(dirname "$0")/.."

scenarios=(edits-reload program-shown program-edits-reload b-edits-reload program-ab-edits-reload
           ab-shown unmute-gain-shown quality-latency quality-latency-at-next-call
           quality-off-at-96k)
scenario_timeout=120
ardour_lib=/usr/lib/ardour7
lua_dir=$PWD/tools/ardour

bundle=${1:-build/source/Orvane_artefacts/Release/VST3/Orvane.vst3}
if [[ ! -d $bundle ]]; then
    echo "No VST3 bundle at $bundle: build the plug-in first or name the bundle." >&2
    exit 2
fi
bundle=$(realpath "$bundle")

if ! command -v ardour7-lua > /dev/null; then
    tools/install-dependencies.sh ardour
fi

work=$(mktemp -d -t orvane-ardour.XXXXXX)
if [[ ${ORVANE_ARDOUR_KEEP:-0} == 1 ]]; then
    echo "Sessions and logs are kept in $work"
else
    trap 'rm -rf "$work"' EXIT
fi
trap 'exit 130' INT TERM

# Ardour reads its configuration and plug-in cache from the XDG folders and looks
# for VST3 bundles in ~/.vst3 (among system folders).
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME/.vst3"
installed=$HOME/.vst3/$(basename "$bundle")
cp -r "$bundle" "$installed"
# Ardour trusts a cache entry only when it is newer than the plug-in, and stamps the
# entry in whole seconds: date the copy a few seconds back.
find "$installed" -exec touch -d "@$(($(date +%s) - 5))" {} +

# Without its GUI, Ardour only loads plug-ins that its cache already lists; its own
# VST3 scanner (what the GUI runs on a rescan) writes that entry.
if ! LD_LIBRARY_PATH=$ardour_lib timeout 60 "$ardour_lib/ardour-vst3-scanner" -f "$installed" > "$work/scan.log" 2>&1 \
    || ! compgen -G "$XDG_CACHE_HOME/ardour7/vst/*.v3i" > /dev/null; then
    echo "Ardour's VST3 scanner could not index $bundle:" >&2
    tail -n 20 "$work/scan.log" >&2
    exit 2
fi

failed=0
for name in "${scenarios[@]}"; do
    dir=$work/$name
    mkdir -p "$dir"
    status=0
    timeout --kill-after=10 "$scenario_timeout" \
        ardour7-lua "$lua_dir/scenarios.lua" "$name" "$dir" "$lua_dir" < /dev/null > "$dir/log" 2>&1 || status=$?
    if [[ $status -eq 124 || $status -eq 137 ]]; then
        result="FAIL $name: ardour7-lua did not finish within $scenario_timeout s"
    elif [[ ! -s $dir/result ]]; then
        result="FAIL $name: ardour7-lua exited with status $status before reporting"
    else
        result=$(< "$dir/result")
        if [[ $status -ne 0 ]]; then
            result="FAIL $name: ardour7-lua exited with status $status after reporting \"$result\""
        fi
    fi
    echo "$result"
    if [[ $result != "PASS $name" ]]; then
        failed=1
        if [[ ! -s $dir/result || $status -ne 0 ]]; then
            tail -n 20 "$dir/log" | sed 's/^/    /' >&2
        fi
    fi
done
exit $failed
