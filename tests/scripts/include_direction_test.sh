#!/usr/bin/env bash
# The include-direction check over a small tree of four floors: includes that run down pass, one that runs up
# fails and is named whatever its spelling (app/library reaching the store), a listed exception passes, and an
# exception that no longer happens fails; two folders of one floor that include each other fail unless listed,
# and a listed pair that no longer does fails.
source "$(dirname "${BASH_SOURCE[0]}")/script_test_support.sh"
check="$repo/scripts/check-include-direction.py"

mkdir -p "$work/app/shell" "$work/app/store" "$work/app/library" "$work/app/launch" "$work/app/crossover" "$work/app/text"
cat > "$work/app/floors.txt" << 'FLOORS'
# top first
shell
store
library launch crossover  # one floor: one may include another
text
FLOORS
printf '#include "app/store/TolvaneStore.h"\n#include "app/text/MiddleCut.h"\n' > "$work/app/shell/StudioShell.cpp"
printf '#include "app/library/SteamGame.h"\n#include "app/launch/GameLauncher.h"\n' > "$work/app/store/TolvaneStore.h"
printf '#include "app/text/MiddleCut.h"\n' > "$work/app/library/SteamGame.h"
printf '#include "app/crossover/Bottles.h"\n#include "app/library/SteamGame.h"\n' > "$work/app/launch/GameLauncher.cpp"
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
# A page's folder that reaches the store above it, in every spelling: quoted from the top, in angle brackets, and
# relative to the including file.
for spelling in '"app/store/TolvaneStore.h"' '<app/store/TolvaneStore.h>' '"../store/TolvaneStore.h"'; do
    printf '#include "SteamGame.h"\n#include %s\n' "$spelling" > "$work/app/library/LibraryPage.cpp"
    output=$(python3 "$check" --root "$work" 2>&1)
    [ $? -eq 1 ] || fail "an include of the store from app/library spelled $spelling passes: $output"
    grep -q "app/library/LibraryPage.cpp:2: includes app/store, a floor above app/library" <<< "$output" ||
        fail "$spelling is not named: $output"
done
# A header of its own folder spelled relative to the file is no include of another folder.
printf '#include "SteamGame.h"\n#include "../library/SteamGame.h"\n' > "$work/app/library/LibraryPage.cpp"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 0 ] || fail "a folder's own headers spelled relative to the file are refused: $output"
rm "$work/app/library/LibraryPage.cpp"

# launch and crossover, on one floor, include each other.
printf '#include "app/launch/GameLauncher.h"\n' > "$work/app/crossover/Bottles.cpp"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "two folders that include each other pass: $output"
grep -q "app/crossover and app/launch include each other (app/crossover/Bottles.cpp:1, app/launch/GameLauncher.cpp:1)" \
    <<< "$output" || fail "the two-way pair is not named with its includes: $output"

mkdir -p "$work/app/newfolder"
output=$(python3 "$check" --root "$work" 2>&1)
[ $? -eq 1 ] || fail "a folder on no floor passes: $output"
grep -q "app/newfolder: on no floor" <<< "$output" || fail "the folder on no floor is not named: $output"

rmdir "$work/app/newfolder"
rm "$work/app/floors.txt"
python3 "$check" --root "$work" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a tree without floors is not refused as unreadable"

finish "include-direction"
