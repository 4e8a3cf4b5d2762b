#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The remote explorer as a user meets it, in the real program on an X server with a window
# manager, driven by keys only: New Folder (F11), Rename in place (F2), Change Permission from
# the list's pop-up menu (the menu key) with the dialog's check boxes, Delete (the Delete key and
# the confirmation), each checked on the server's disk; a slow download (Open) that Tool > Abort
# stops at once. Then the program ends with status 0 on alt+F4. Exits with 77 (skipped) when a
# tool is missing. With QX_X_SHOTS=FOLDER it also saves pictures of the explorer's pop-up menu,
# the permission dialog and the download in progress there.
#
#   ExplorerCommandsXTest.sh PROGRAM PYFTPD_SERVER_SCRIPT
set -u
program=$(realpath "$1")
server_script=$(realpath "$2")
source "$(dirname "$0")/lib/XSession.sh"
served=$work/served
mkdir -p "$served/home/user/docs"
printf 'alpha\n' >"$served/home/user/alpha.txt"
printf 'bravo\n' >"$served/home/user/bravo.txt"
chmod 644 "$served/home/user/alpha.txt" "$served/home/user/bravo.txt"
truncate -s 64M "$served/home/user/zulu.iso"
# Downloads at 2 MB/s: the big file takes half a minute, the listings no time.
start_ftpd "$server_script" "$served" --throttle 2000000

mode_of() {
    stat -c %a "$1"
}
# shellcheck disable=SC2317 # (run by within)
has_mode() { # FILE MODE
    [ "$(mode_of "$1")" = "$2" ]
}
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}
# With QX_X_SHOTS, saves NAME.png: the screen where the window titled TITLE stands, with
# whatever lies over it (pop-up menus), frame included.
shot() {
    [ -n "${QX_X_SHOTS:-}" ] || return 0
    local x y w h
    read -r x y w h < <(frame_of "$2")
    import -window root -crop "${w}x$h+$x+$y" +repage "$QX_X_SHOTS/$1.png"
}

start "ftp://user:secret@127.0.0.1:$ftp_port/home/user"
explorer="Pellucor's Remote Explorer \[user@127.0.0.1"
within 20 visible "$explorer" || fail "the address opened no explorer named after its server"
within 20 grep -q "CWD $served/home/user 250" "$work/ftpd.log" ||
    fail "the explorer did not go to the address's folder"
sleep 2 # the listing
activate "$explorer"

# New Folder from the folder tree (it has the focus when the explorer opens).
key F11
within 5 visible "Pellucor's Input" || fail "New Folder asked nothing"
xdotool type --delay 30 "made"
key Return
within 10 test -d "$served/home/user/made" || fail "New Folder made no folder on the server"
echo "ok: New Folder (F11) makes the folder"

# Into the list: Tab from the tree; typing a name's start selects it.
key Tab
key b
key F2
xdotool type --delay 30 "renamed.txt"
key Return
within 10 test -f "$served/home/user/renamed.txt" || fail "Rename in place did not rename"
[ -e "$served/home/user/bravo.txt" ] && fail "the old name is still there"
echo "ok: Rename in place (F2) renames the file"

# Change Permission from the pop-up menu: its last item but one. The dialog starts from
# -rw-r--r--; the execute boxes of all three classes make 755.
key a
key Menu
key Up Up
shot remote-explorer-popup-menu "$explorer"
key Return
permissions="Pellucor's Remote Explorer \[Change Permission\]"
within 5 visible "$permissions" || fail "no permission dialog"
sleep 0.5
shot change-permission "$permissions"
key Tab Tab space # You: Executable
key Tab Tab Tab Tab space # Group: Executable
key Tab Tab Tab Tab space # Other: Executable
key Return
within 10 has_mode "$served/home/user/alpha.txt" 755 ||
    fail "the permissions are $(mode_of "$served/home/user/alpha.txt"), not 755"
echo "ok: Change Permission from the pop-up menu sets 755"

# Delete with the Delete key, after the confirmation.
key a
key Delete
within 5 visible "Remote Explorer Delete Confirm" || fail "Delete asked nothing"
key Return
within 10 not test -e "$served/home/user/alpha.txt" || fail "Delete left the file"
echo "ok: Delete (the Delete key) deletes the file after asking"

# A download in progress (Open of the big file) stops at once on Tool > Abort.
key z
key Return
sleep 3 # pyftpdlib logs a transfer when it ends
shot remote-explorer-download "$explorer"
key alt+t
key a
within 5 grep -q "RETR $served/home/user/zulu.iso completed=0" "$work/ftpd.log" ||
    fail "Abort did not stop the download"
echo "ok: Abort stops a running download at once"

close_with_alt_f4 "$main_title"
within 20 program_ended || fail "the program still runs after alt+F4"
wait "$app_pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: the program ends with status 0"
exit 0
