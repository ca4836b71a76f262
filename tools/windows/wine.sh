# Sourced by the Windows checks: a Wine of the build's own and, for the
# window, an X display. Bash functions only; nothing runs on sourcing.

# wine_prefix <folder>: a 64-bit Wine prefix there, its server started for
# the whole run (otherwise it exits between two programs and one starting
# just then loses its connection), quiet, handing nothing to the desktop
# (menus, file associations). The fonts a Windows PC has under these names
# come from Liberation, which has their metrics, so that the window is laid
# out as on Windows. Wine's own services start with the prefix, so that no
# test's output pipe is inherited by them and held open.
wine_prefix() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -k 2>/dev/null || true  # a server left behind by an interrupted run
  wineserver -p
  wineboot -i >/dev/null 2>&1
  local font replacement
  for font in "Arial:Liberation Sans" "Times New Roman:Liberation Serif" "Courier New:Liberation Mono" \
              "Courier:Liberation Mono" "MS Sans Serif:Liberation Sans"; do
    replacement=${font#*:}
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%:*}" /d "$replacement" /f >/dev/null 2>&1
  done
}

# x_display <file for the display number>: an Xvfb of its own choosing
# (-displayfd), DISPLAY exported; the caller kills $xvfb.
x_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -ac -nolisten tcp 3>"$1" >/dev/null 2>&1 &
  xvfb=$!
  local _
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$1")
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
}

# window_named <regex>: a shown window whose title matches, at once or not.
# Titles are compared as text: under a Russian locale Wine sets WM_NAME in
# another encoding, which xdotool's own --name matching does not decode.
window_named() {
  local window
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if xdotool getwindowname "$window" 2>/dev/null | grep -qE -- "$1"; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# find_window <regex> [seconds]: that window once it is shown.
find_window() {
  local end=$((SECONDS + ${2:-60}))
  while [ "$SECONDS" -lt "$end" ]; do
    window_named "$1" && return 0
    sleep 0.2
  done
  return 1
}
