#!/usr/bin/env bash
# Runs the given program on a network that is there but never answers. Meant to be started under `unshare -n -m`:
# the loopback comes up, and an interface of the namespace's own takes the default route, so the program sees a
# network while every packet to an address outside the machine, its name server's queries included, vanishes
# there and nothing ever answers. The name server is one of that interface's subnet, mounted over resolv.conf for
# this namespace alone; nothing leaves the machine.
# Usage: silent_network.sh PROGRAM ARGS...
set -euo pipefail
ip link set lo up
# A veth pair whose far end has no address: the gateway's hardware address is set by hand, so no neighbour lookup
# fails, and every frame sent to it is dropped by the far end as addressed to another host.
ip link add silent0 type veth peer name silent1
ip link set silent1 up
ip addr add 10.254.0.1/24 dev silent0
ip link set silent0 up
ip neigh replace 10.254.0.2 lladdr 02:00:00:00:fe:02 dev silent0 nud permanent
ip neigh replace 10.254.0.53 lladdr 02:00:00:00:fe:02 dev silent0 nud permanent
ip route add default via 10.254.0.2 dev silent0
resolver=$(mktemp)
trap 'rm -f "$resolver"' EXIT
printf 'nameserver 10.254.0.53\n' >"$resolver"
mount --bind "$resolver" /etc/resolv.conf
"$@"
