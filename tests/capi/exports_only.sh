#!/bin/sh
# Usage: exports_only.sh LIBRARY PREFIX
# Fails when the library's dynamic symbol table defines anything not starting with PREFIX, or nothing at all.
library=$1
prefix=$2
symbols=$(nm -D --defined-only "$library" | awk '{ print $NF }')
if [ -z "$symbols" ]; then
    echo "no exported symbols in $library"
    exit 1
fi
foreign=$(printf '%s\n' "$symbols" | grep -v "^$prefix")
if [ -n "$foreign" ]; then
    echo "symbols exported by $library without the prefix $prefix:"
    printf '%s\n' "$foreign"
    exit 1
fi
printf '%s\n' "$symbols"
