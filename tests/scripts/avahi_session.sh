#!/usr/bin/env bash
# Runs the given test program beside an avahi daemon of its own: a private system bus, the daemon on the loopback
# interface only, its pid folder on a private mount. Meant to be started under `unshare -n -m`, so no multicast
# leaves the namespace and nothing of the machine's own bus or daemon is touched.
# Usage: avahi_session.sh PROGRAM ARGS...
set -euo pipefail
session=$(mktemp -d)
bus_pid=""
daemon_pid=""
finish() {
    if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null || true; wait "$daemon_pid" 2>/dev/null || true; fi
    if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
    rm -rf "$session"
}
trap finish EXIT

ip link set lo up
mkdir -p /run/avahi-daemon
mount -t tmpfs tmpfs /run/avahi-daemon

cat >"$session/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$session/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
cat >"$session/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF

export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$session/system_bus_socket"
bus_pid=$(dbus-daemon --config-file="$session/system-bus.conf" --fork --print-pid)
avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$session/avahi.conf" >"$session/avahi.log" 2>&1 &
daemon_pid=$!
for _ in $(seq 1 100); do
    if avahi-browse -at >/dev/null 2>&1; then break; fi
    sleep 0.1
done
if ! avahi-browse -at >/dev/null 2>&1; then
    echo "avahi-daemon did not come up:" >&2
    cat "$session/avahi.log" >&2
    exit 1
fi
"$@"
