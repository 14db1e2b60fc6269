#!/usr/bin/env bash
# Runs a command under a virtual X server of its own and returns its exit status.
# The server picks its display number itself (-displayfd): it takes the first
# number whose lock it wins, so servers started at the same moment never share
# one. (xvfb-run -a looks for a free number first and starts the server after,
# so two started at once can pick the same number and a test then runs against
# the other one's server.)
#   with_xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]
# SERVER ARGS default to "-screen 0 1280x720x24".
set -euo pipefail
server_args="-screen 0 1280x720x24"
if [ "${1:-}" = "-s" ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_xvfb.sh [-s \"SERVER ARGS\"] COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server reads the cookie from its file whatever display it gets; the client's
# entry names the display once it is known.
cookie=$(mcookie)
touch "$dir/auth"
XAUTHORITY="$dir/auth" xauth add :0 . "$cookie" 2>/dev/null
mkfifo "$dir/display"
# shellcheck disable=SC2086 # server arguments are words
Xvfb -displayfd 3 -nolisten tcp -auth "$dir/auth" $server_args 3>"$dir/display" 2>"$dir/log" &
pid=$!
display=""
# The server writes its number once it accepts connections; end of file means it died.
read -r -t 120 display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "with_xvfb.sh: the X server did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
XAUTHORITY="$dir/auth" xauth add ":$display" . "$cookie"
set +e
DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@"
status=$?
set -e
exit "$status"
