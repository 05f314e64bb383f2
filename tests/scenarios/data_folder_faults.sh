#!/bin/bash
# Runs the game with a data folder that fails under it, and keeps what a test needs to judge
# the run: the game's log and exit code, and what the save file and the settings read as
# before and after.
#
#   data_folder_faults.sh MODE WILDPAW WORK [GAME ARGUMENTS...]
#
# MODE is one of
#   read-only  the data folder's file system is remounted read-only after the good files
#   full       a small file system is filled to the last byte after the good files
#   vanish     the data folder is removed while the game plays (once the log has a line
#              containing $VANISH_AFTER, default "scene GamePlay opened")
#
# The data folder lives on its own tmpfs, in a mount namespace of this script (made with
# unshare, as root or as a user with user namespaces), so nothing outside WORK is touched and
# the mount ends with the script. WORK receives:
#   good.log           the log of the run that wrote the good files
#   run.log, run.rc    the log and exit code of the run under test
#   before.save/.prefs what `wildpaw save show` and `wildpaw prefs list` said before the run
#   after.save/.prefs  the same after it (vanish: of the folder as the run left it, if any)
#   before.sums/after.sums   sha256 of every file in the data folder
#   after.ls           the data folder's entries after the run ("(no folder)" when gone)
# Exit status: 0 when the run took place (whatever the game did), 3 when the namespace or
# the mount could not be made, 2 on a wrong command line.
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 read-only|full|vanish WILDPAW WORK [GAME ARGUMENTS...]" >&2
    exit 2
fi
mode=$1
game=$2
work=$3
shift 3
case $mode in read-only | full | vanish) ;; *)
    echo "$0: unknown mode '$mode'" >&2
    exit 2
    ;;
esac

if [ "${WILDPAW_FAULT_NAMESPACE:-}" != 1 ]; then
    if ! WILDPAW_FAULT_NAMESPACE=1 unshare --mount --map-root-user --propagation private \
        true 2>"$work/unshare.err"; then
        echo "$0: cannot make a mount namespace (unshare --mount --map-root-user):" \
            "$(cat "$work/unshare.err")" >&2
        exit 3
    fi
    WILDPAW_FAULT_NAMESPACE=1 exec unshare --mount --map-root-user --propagation private \
        "$0" "$mode" "$game" "$work" "$@"
fi

mount_point=$work/mnt
data=$mount_point/data
mkdir -p "$mount_point"
# Big enough for the good files and the journals; the full case fills the rest.
if ! mount -t tmpfs -o size=2048k,mode=0755 tmpfs "$mount_point"; then
    echo "$0: cannot mount a tmpfs on $mount_point" >&2
    exit 3
fi
mkdir "$data"

# What the save file and the settings read as, and a checksum of every file.
snapshot() {
    local name=$1
    "$game" save show --data-dir "$data" >"$work/$name.save" 2>&1
    "$game" prefs list --data-dir "$data" >"$work/$name.prefs" 2>&1
    if [ -d "$data" ]; then
        (cd "$data" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum) >"$work/$name.sums"
    else
        : >"$work/$name.sums"
    fi
}

# The good files: a start-up run that reaches the main menu (which writes the save file),
# and one stored setting of the player's.
"$game" --headless --seconds 14 --seed 1 --data-dir "$data" --log "$work/good.log" \
    >/dev/null 2>&1
"$game" prefs set --data-dir "$data" --int Tutorial 1 >/dev/null 2>&1
snapshot before

case $mode in
read-only)
    mount -o remount,ro "$mount_point" || exit 3
    ;;
full)
    # Whole pages first, then single bytes until not one more fits.
    dd if=/dev/zero of="$mount_point/filler" bs=4096 >/dev/null 2>&1
    while printf x >>"$mount_point/filler" 2>/dev/null; do :; done
    ;;
esac

if [ "$mode" = vanish ]; then
    "$game" "$@" --data-dir "$data" --log "$work/run.log" >/dev/null 2>"$work/run.err" &
    pid=$!
    trigger=${VANISH_AFTER:-scene GamePlay opened}
    until grep -qF "$trigger" "$work/run.log" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null; then break; fi
        sleep 0.01
    done
    # Held still while the folder goes, so the removal lands at this point of play and
    # not some frames later on a fast machine.
    kill -STOP "$pid" 2>/dev/null
    rm -rf "$data"
    echo "data folder removed" >"$work/vanished"
    kill -CONT "$pid" 2>/dev/null
    wait "$pid"
    echo $? >"$work/run.rc"
else
    "$game" "$@" --data-dir "$data" --log "$work/run.log" >/dev/null 2>"$work/run.err"
    echo $? >"$work/run.rc"
fi

if [ -d "$data" ]; then
    ls -A "$data" | sort >"$work/after.ls"
else
    echo "(no folder)" >"$work/after.ls"
fi
# The readers below only read; the filler goes so that nothing of theirs fails for want of
# room.
if [ "$mode" = full ]; then rm -f "$mount_point/filler"; fi
snapshot after
exit 0
