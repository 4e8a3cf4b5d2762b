#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The transfer queue survives the end of the program, also a crash: the real program on an X
# server with a window manager (Xvfb and openbox, driven with xdotool), against a pyftpdlib
# server of its own on loopback that takes uploads slowly.
#  - Upload in Queue (F8) of six files, one carrier at a time; ending the program while they
#    run asks first, and Cancel keeps it running; the program is then killed with SIGKILL while
#    the third runs;
#  - the queue file then holds the four that were not done, and no password;
#  - the next start shows them in the queue window, suspended: nothing is sent until Resume;
#  - Resume carries them; the server then holds all six, byte for byte, and the two finished
#    before the crash were not sent again; the password comes from the site book;
#  - at the end the queue file holds no item;
#  - Exit while uploads run, answered Exit, keeps them; the next start waits with them, and once
#    they are cleared without Resume and the program has ended, the start after that carries a
#    new upload at once; the explorer that shows the folder lists it anew when the upload ends.
# No session bus: the settings file keeps the site's password. Every wait is bounded. Exits with
# 77 (skipped) when a tool is missing.
#
#   QueueRestartXTest.sh PROGRAM PYFTPD_SERVER_SCRIPT
set -u
program=$(realpath "$1")
server_script=$(realpath "$2")
source "$(dirname "$0")/lib/XSession.sh"
mkdir -p "$work/served/up" "$work/local"
names=(a1.bin a2.bin a3.bin a4.bin a5.bin a6.bin)
for name in "${names[@]}"; do
    head -c 150000 /dev/urandom >"$work/local/$name"
done
# 50 KB a second: three seconds a file.
start_ftpd "$server_script" "$work/served" --throttle-upload 50000
queue_file="$work/config/quorvin-explorer/queue.conf"

mkdir -p "$(dirname "$settings")"
cat >"$settings" <<SETTINGS
[\Software\Quorvin Explorer\Carrier]
"MaxCarrier"=number:1
"ResumeService"=number:1
[\Software\Quorvin Explorer\GlobalOptions]
"DefPassiveMode"=number:1
"Timeout"=number:10
"WhenTargetExists"=number:1
[\Software\Quorvin Explorer\LocalExplorer]
"FolderPath"=string:"$work/local"
"ViewStyle"=number:3
[\Software\Quorvin Explorer\SiteBook\Tree]
@=string:"Folder"
[\Software\Quorvin Explorer\SiteBook\Tree\Uploads]
@=string:"Site"
"HostName"=string:"127.0.0.1"
"Port"=number:$ftp_port
"UserName"=string:"user"
"Password"=string:"secret"
"PassiveMode"=number:1
SETTINGS
local_title="Pellucor's Local Explorer"
carrier_title="Pellucor's Carrier"
stored() { # how many times the server took NAME completely (it travels as NAME.part)
    grep -c "STOR $work/served/up/$1.part completed=1" "$work/ftpd.log"
}
# The queue file and its logs of records (queue.conf.log, and queue.conf.log.1 while the file
# is written whole): items joined ("V key s FileName<TAB>name" among their values) and gone
# ("G key") since the file was last written.
queue_texts() {
    cat "$queue_file" "$queue_file.log.1" "$queue_file.log" 2>/dev/null
}
gone_keys() {
    queue_texts | sed -n 's/^G //p' | sort -u
}
item_keys() { # every item key of the file and of the records, with its file name
    queue_texts | awk '/^\[\\Items\\/ { key = substr($0, 9, length($0) - 9) }
        /^"FileName"=string:"/ { print key "\t" substr($0, 20, length($0) - 20) }
        /^V [0-9]+ s FileName\t/ { split($0, f, "\t"); print $2 "\t" f[2] }' | sort -u
}
kept_items() { # the items of the queue file and its records, less those gone
    item_keys | cut -f 1 | sort -u | grep -cvxF -f <(gone_keys; echo none) || true
}
is_kept() { # whether the item of that file name is kept and not gone
    local key
    key=$(item_keys | awk -F '\t' -v name="$1" '$2 == name { print $1 }')
    [ -n "$key" ] && ! gone_keys | grep -qx "$key"
}
finished() {
    [ "$(grep -c "STOR $work/served/up/.* completed=1" "$work/ftpd.log")" -ge "$1" ]
}
# Upload in Queue (F8) of every file the local explorer shows.
queue_every_local_file() {
    sleep 1
    activate "$local_title"
    xdotool key --clearmodifiers ctrl+a
    sleep 0.3
    xdotool key F8
}
# With QX_X_SHOTS=FOLDER, a picture of the window titled TITLE in NAME.png.
shot() {
    [ -n "${QX_X_SHOTS:-}" ] || return 0
    import -frame -window "$(window "$2")" "$QX_X_SHOTS/$1.png" 2>/dev/null
    return 0
}

# 1. Queue six uploads, kill the program while the third runs.
start "ftp://user:secret@127.0.0.1:$ftp_port/up"
within 20 visible "$main_title" || fail "no main window"
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
within 20 grep -q "CWD $work/served/up 250" "$work/ftpd.log" || fail "the explorer did not go to /up"
within 10 visible "$local_title" || fail "no local explorer"
queue_every_local_file
# shellcheck disable=SC2016 # evaluated by within
within 20 eval '[ -n "$(item_keys)" ]' || fail "no queue file after queueing"
# Ending the program while the uploads run asks first; Cancel keeps it running.
sleep 1 # a1.bin is on its way
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 10 visible "Quorvin Explorer Exit Confirm" || fail "ending during transfers asked nothing"
sleep 0.3
shot exit-confirm "Quorvin Explorer Exit Confirm"
xdotool key Escape
within 5 not visible "Quorvin Explorer Exit Confirm" || fail "Cancel left the question"
sleep 0.5
{ kill -0 "$app_pid" 2>/dev/null && visible "$main_title"; } || fail "Cancel did not keep the program"
echo "ok: ending the program while transfers run asks first, and Cancel keeps it running"
within 30 finished 2 || fail "the queue did not carry two files"
sleep 1
finished 3 && fail "the queue was too fast to be stopped in the middle"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
echo "ok: six uploads queued, the program killed after two of them"

items=$(kept_items)
[ "$items" -eq 4 ] || fail "the queue file holds $items items, not the four left"
queue_texts | grep -q secret && fail "the queue file holds the password"
for name in a1.bin a2.bin; do
    is_kept "$name" && fail "$name is done but still kept"
done
for file in "$queue_file" "$queue_file.log"; do
    [ ! -e "$file" ] || [ "$(stat -c %a "$file")" = 600 ] || fail "$file is readable by others"
done
echo "ok: the queue file holds the four items left, without the password, for its owner only"

# 2. The next start shows them, suspended.
sent_before=$(grep -c "STOR " "$work/ftpd.log")
start
within 20 visible "$main_title" || fail "no main window after the restart"
within 10 visible "$carrier_title \[4 Items Queued\]" || fail "the queue window does not show 4 items"
sleep 3
[ "$(grep -c "STOR " "$work/ftpd.log")" -eq "$sent_before" ] ||
    fail "the restored queue started without Resume"
echo "ok: after the restart the queue window shows the four items, suspended"

# 3. Resume: everything arrives intact, nothing done before is sent again.
activate "$carrier_title"
xdotool key --clearmodifiers alt+s
sleep 0.5
xdotool key r
# shellcheck disable=SC2317 # (run by within)
all_there() {
    local name
    for name in "${names[@]}"; do
        cmp -s "$work/local/$name" "$work/served/up/$name" || return 1
    done
}
within 60 all_there || fail "after Resume the server does not hold all six files intact"
within 10 visible "$carrier_title \[0 Items Queued\]" || fail "the queue did not empty"
for name in a1.bin a2.bin a4.bin a5.bin a6.bin; do
    [ "$(stored "$name")" -eq 1 ] || fail "$name was stored $(stored "$name") times"
done
grep -q -- "-\[user\] STOR $work/served/up/a6.bin.part completed=1" "$work/ftpd.log" ||
    fail "a6.bin was not sent by the user of the site"
echo "ok: Resume carries the rest; all six files are intact on the server, none done twice"

# shellcheck disable=SC2317 # (run by within)
items_kept() { # COUNT
    [ "$(kept_items)" -eq "$1" ]
}
within 10 items_kept 0 ||
    fail "the queue file still holds items when all are done"
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 20 program_ended || fail "the program did not end"
wait "$app_pid" || fail "the program ended with status $?"
echo "ok: the queue file is empty once everything is done"

# 4. Exit during transfers, answered Exit: they are kept for the next start, which waits.
mkdir -p "$work/local2"
for name in b1.bin b2.bin; do
    head -c 150000 /dev/urandom >"$work/local2/$name"
done
sed -i "s|^\"FolderPath\"=string:.*|\"FolderPath\"=string:\"$work/local2\"|" "$settings"
start "ftp://user:secret@127.0.0.1:$ftp_port/up"
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
within 10 visible "$local_title" || fail "no local explorer"
queue_every_local_file
within 10 eval 'queue_texts | grep -q b1.bin' || fail "nothing queued"
sleep 1 # b1.bin is on its way
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 10 visible "Quorvin Explorer Exit Confirm" || fail "ending during transfers asked nothing"
xdotool key --clearmodifiers alt+x
within 20 program_ended || fail "Exit did not end the program"
wait "$app_pid" || fail "the program ended with status $?"
left=$((2 - $(grep -c "STOR $work/served/up/b[12].bin.part completed=1" "$work/ftpd.log")))
{ [ "$(kept_items)" -eq "$left" ] && [ "$left" -ge 1 ]; } || {
    queue_texts >&2
    fail "the queue file holds $(kept_items) items, not the $left stopped"
}
grep -q '"ResumeService"=number:1' "$settings" || fail "the end stored the queue as suspended"
echo "ok: Exit during transfers ends the program and keeps them queued"

start
within 20 visible "$main_title" || fail "no main window after Exit"
within 10 visible "$carrier_title \[$left Items Queued\]" ||
    fail "the queue window does not show the $left items"
sent_before=$(grep -c "STOR " "$work/ftpd.log")
# Clear the queue without resuming (Edit > Clear > Queue), and end the program.
activate "$carrier_title"
xdotool key --clearmodifiers alt+e
sleep 0.5
xdotool key c
sleep 0.5
xdotool key q
within 10 visible "$carrier_title \[0 Items Queued\]" || fail "Clear Queue left items"
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 20 program_ended || fail "the program did not end"
wait "$app_pid" || fail "the program ended with status $?"
[ "$(grep -c "STOR " "$work/ftpd.log")" -eq "$sent_before" ] ||
    fail "the restored queue sent something without Resume"
grep -q '"ResumeService"=number:1' "$settings" ||
    fail "the waiting after the restart was stored as the user's Suspend"

# The next start carries a new upload at once; the explorer on the folder lists it anew.
listings() { # of /up, by the session given (a client's address and port)
    grep -c "$1[0-9:]*-.*\(MLSD\|LIST\) $work/served/up 1" "$work/ftpd.log"
}
# shellcheck disable=SC2317 # (run by within)
listed_since() { # SESSION COUNT: more listings of /up by SESSION than COUNT
    [ "$(listings "$1")" -gt "$2" ]
}
# shellcheck disable=SC2317 # (run by within)
sent_since() { # COUNT: more STOR commands than COUNT
    [ "$(grep -c "STOR " "$work/ftpd.log")" -gt "$1" ]
}
# shellcheck disable=SC2317 # (run by within)
stored_whole() { # NAME
    [ "$(stored "$1")" -ge 1 ]
}
# shellcheck disable=SC2317 # (run by within)
same_as_sent() { # NAME: the server's file holds what the local one does
    cmp -s "$work/local2/$1" "$work/served/up/$1"
}
listed_before=$(listings 127.0.0.1)
start "ftp://user:secret@127.0.0.1:$ftp_port/up"
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
within 10 visible "$local_title" || fail "no local explorer"
within 20 listed_since 127.0.0.1 "$listed_before" ||
    fail "the explorer did not list /up"
explorer_session=$(grep "\(MLSD\|LIST\) $work/served/up 1" "$work/ftpd.log" | tail -n 1 |
    grep -o '127\.0\.0\.1:[0-9]*')
listed_before=$(listings "$explorer_session")
queue_every_local_file
within 10 sent_since "$sent_before" ||
    fail "the queue did not start the upload at once after a restart"
echo "ok: a restored queue cleared without Resume does not keep later starts suspended"
within 30 stored_whole b2.bin || fail "b2.bin did not arrive"
# The rename of b2.bin.part over b2.bin follows the completed STOR.
within 10 same_as_sent b2.bin || fail "b2.bin arrived damaged"
within 10 listed_since "$explorer_session" "$listed_before" ||
    fail "the explorer on /up did not list it anew after the queue's uploads"
activate "Pellucor's Remote Explorer"
shot queue-upload-listed "Pellucor's Remote Explorer"
echo "ok: the explorer showing the folder lists the queue's uploads"
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 20 program_ended || fail "the program did not end"
wait "$app_pid" || fail "the program ended with status $?"
exit 0
