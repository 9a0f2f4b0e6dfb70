#!/usr/bin/env bash
# The include-direction check over a small tree of three floors: includes that run down pass, one that runs up
# fails and is named whatever its spelling, a listed exception passes, and an exception that no longer happens fails;
# two folders of one floor that include each other fail unless listed, and a listed pair that no longer does fails.
source "$(dirname "${BASH_SOURCE[0]}")/script_test_support.sh"
check="$repo/scripts/check-include-direction.py"

mkdir -p "$work/app/shell" "$work/app/launch" "$work/app/crossover" "$work/app/text"
cat > "$work/app/floors.txt" << 'FLOORS'
# top first
shell
launch crossover  # one floor: either may include the other
text
FLOORS
printf '#include "app/launch/GameLauncher.h"\n#include "app/text/MiddleCut.h"\n' > "$work/app/shell/StudioShell.cpp"
printf '#include "app/crossover/Bottles.h"\n#include "app/text/MiddleCut.h"\n' > "$work/app/launch/GameLauncher.cpp"
printf '#include "app/text/MiddleCut.h"\n' > "$work/app/crossover/Bottles.cpp"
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
# The other spellings of an upward include: angle brackets, and a path relative to the including file.
for spelling in '<app/shell/StudioShell.h>' '"../shell/StudioShell.h"'; do
    printf '#include %s\n' "$spelling" > "$work/app/text/Upward.h"
    output=$(python3 "$check" --root "$work" 2>&1)
    [ $? -eq 1 ] || fail "an upward include spelled $spelling passes: $output"
    grep -q "app/text/Upward.h:1: includes app/shell" <<< "$output" || fail "$spelling is not named: $output"
done
# A header of its own folder spelled relative to the file is no include of another folder.
printf '#include "MiddleCut.h"\n#include "../text/MiddleCut.h"\n' > "$work/app/text/Upward.h"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 0 ] || fail "a folder's own headers spelled relative to the file are refused: $output"
rm "$work/app/text/Upward.h"

# launch and crossover, on one floor, include each other.
printf '#include "app/launch/GameLauncher.h"\n' > "$work/app/crossover/Bottles.cpp"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "two folders that include each other pass: $output"
grep -q "app/crossover and app/launch include each other (app/crossover/Bottles.cpp:1, app/launch/GameLauncher.cpp:1)" \
    <<< "$output" || fail "the two-way pair is not named with its includes: $output"
printf 'launch crossover\n' > "$work/app/floors-two-way.txt"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 0 ] || fail "a listed two-way pair fails: $output"
printf '#include "app/text/MiddleCut.h"\n' > "$work/app/crossover/Bottles.cpp"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "a listed pair that no longer includes each other passes: $output"
grep -q "app/floors-two-way.txt: crossover and launch no longer include each other" <<< "$output" ||
    fail "the stale pair is not named: $output"
rm "$work/app/floors-two-way.txt"

mkdir -p "$work/app/newfolder"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "a folder on no floor passes: $output"
grep -q "app/newfolder: on no floor" <<< "$output" || fail "the folder on no floor is not named: $output"

rmdir "$work/app/newfolder"
rm "$work/app/floors.txt"
python3 "$check" --root "$work" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a tree without floors is not refused as unreadable"

finish "include-direction"
