#!/usr/bin/env bash
# The include-direction check over a small tree of three floors: includes that run down pass, one that runs up
# fails and is named, a listed exception passes, and an exception that no longer happens fails.
source "$(dirname "${BASH_SOURCE[0]}")/script_test_support.sh"
check="$repo/scripts/check-include-direction.py"

mkdir -p "$work/app/shell" "$work/app/launch" "$work/app/crossover" "$work/app/text"
cat > "$work/app/floors.txt" << 'FLOORS'
# top first
shell
launch crossover  # one floor: they may include each other
text
FLOORS
printf '#include "app/launch/GameLauncher.h"\n#include "app/text/MiddleCut.h"\n' > "$work/app/shell/StudioShell.cpp"
printf '#include "app/crossover/Bottles.h"\n#include "app/text/MiddleCut.h"\n' > "$work/app/launch/GameLauncher.cpp"
printf '#include "app/launch/GameLauncher.h"\n' > "$work/app/crossover/Bottles.cpp"
printf '#include <string>\n#include "core/files/FileTimes.h"\n' > "$work/app/text/MiddleCut.cpp"

output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 0 ] || fail "a tree whose includes run down is refused: $output"

printf '#include "app/text/MiddleCut.h"\n  #  include "app/shell/StudioShell.h"\n' > "$work/app/text/Upward.h"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "an include of a floor above passes: $output"
grep -q "app/text/Upward.h:2: includes app/shell" <<< "$output" || fail "the upward include is not named: $output"
[ "$(grep -c '^  ' <<< "$output")" -eq 1 ] || fail "not only the upward include is named: $output"

printf 'app/text/Upward.h shell\n' > "$work/app/floors-exceptions.txt"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 0 ] || fail "a listed exception fails: $output"

rm "$work/app/text/Upward.h"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "an exception that no longer happens passes: $output"
grep -q "app/text/Upward.h no longer includes app/shell" <<< "$output" || fail "the stale exception is not named: $output"

rm "$work/app/floors-exceptions.txt"
mkdir -p "$work/app/newfolder"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "a folder on no floor passes: $output"
grep -q "app/newfolder: on no floor" <<< "$output" || fail "the folder on no floor is not named: $output"

rmdir "$work/app/newfolder"
rm "$work/app/floors.txt"
python3 "$check" --root "$work" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a tree without floors is not refused as unreadable"

finish "include-direction"
