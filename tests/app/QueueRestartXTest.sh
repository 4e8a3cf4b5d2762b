#!/usr/bin/env bash
# The transfer queue survives the end of the program, also a crash: the real program on an X
# server with a window manager (Xvfb and openbox, driven with xdotool), against a pyftpdlib
# server of its own on loopback that takes uploads slowly.
#  - Upload in Queue (F8) of six files, one carrier at a time; the program is killed with
#    SIGKILL while the third runs;
#  - the queue file then holds the four that were not done, and no password;
#  - the next start shows them in the queue window, suspended: nothing is sent until Resume;
#  - Resume carries them; the server then holds all six, byte for byte, and the two finished
#    before the crash were not sent again; the password comes from the site book;
#  - at the end the queue file holds no item.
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
kept_items() { # the items of the queue file
    grep -c '^\[\\Items\\' "$queue_file"
}
finished() {
    [ "$(grep -c "STOR $work/served/up/.* completed=1" "$work/ftpd.log")" -ge "$1" ]
}

# 1. Queue six uploads, kill the program while the third runs.
start "ftp://user:secret@127.0.0.1:$ftp_port/up"
within 20 visible "$main_title" || fail "no main window"
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
within 20 grep -q "CWD $work/served/up 250" "$work/ftpd.log" || fail "the explorer did not go to /up"
within 10 visible "$local_title" || fail "no local explorer"
sleep 1
activate "$local_title"
xdotool key --clearmodifiers ctrl+a
sleep 0.3
xdotool key F8
within 20 test -s "$queue_file" || fail "no queue file after queueing"
within 30 finished 2 || fail "the queue did not carry two files"
sleep 1
finished 3 && fail "the queue was too fast to be stopped in the middle"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
echo "ok: six uploads queued, the program killed after two of them"

items=$(kept_items)
[ "$items" -eq 4 ] || fail "the queue file holds $items items, not the four left"
grep -q secret "$queue_file" && fail "the queue file holds the password"
for name in a1.bin a2.bin; do
    grep -q "\"FileName\"=string:\"$name\"" "$queue_file" && fail "$name is done but still kept"
done
[ "$(stat -c %a "$queue_file")" = 600 ] || fail "the queue file is readable by others"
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

within 10 eval '[ "$(kept_items)" -eq 0 ]' ||
    fail "the queue file still holds items when all are done"
activate "$main_title"
xdotool key --clearmodifiers alt+F4
within 20 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "the program did not end"
wait "$app_pid" || fail "the program ended with status $?"
echo "ok: the queue file is empty once everything is done"
exit 0
