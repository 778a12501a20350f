#!/usr/bin/env bash
# usage: tools/xvfb-juce.sh COMMAND [ARGS...]
# Runs COMMAND on a fresh Xvfb display on which JUCE windows can live.
# JUCE 7.0.5 looks window-manager atoms up with XInternAtom(only_if_exists=True) and passes
# atom 0 on when no window manager created them, which bare Xvfb answers with a fatal BadAtom.
# So: keep the server from resetting (it would forget the atoms when its last client leaves)
# and intern the atoms once with xprop before running COMMAND.
# When ORVANE_XVFB_PRELOAD names a library, it is preloaded into COMMAND alone, not
# into the display server (the tests preload their GLX thread check this way).
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  for a in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
           _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    xprop -root -f _JUCE_PREINTERN 32a -set _JUCE_PREINTERN "$a"
  done
  if [ -n "${ORVANE_XVFB_PRELOAD:-}" ]; then
    export LD_PRELOAD="$ORVANE_XVFB_PRELOAD"
  fi
  exec "$@"' bash "$@"
