#!/usr/bin/env bash
# Runs the given test program inside a private session bus with an unlocked keyring daemon of its own and no
# display (a locked lookup with a display would wait on an unlock prompt). Usage: keyring_session.sh PROGRAM ARGS...
# Meant to be started under `env -u DISPLAY dbus-run-session --`.
set -euo pipefail
keyring_home=$(mktemp -d)
trap 'rm -rf "$keyring_home"' EXIT
export HOME="$keyring_home"
printf '%s' 'keyring-test-password' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
