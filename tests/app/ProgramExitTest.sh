#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a real process on an X server with a window manager (Xvfb and openbox, driven
# with xdotool), with private settings and runtime folders:
#  - closing the main window by every road (alt+F4 of the window manager, the close button of
#    its frame, File > Exit) ends the process with status 0 and writes the settings file;
#  - a start with an address opens an explorer at that folder, a second start hands its address
#    to the running instance and ends, and closing the main window ends both sessions first,
#    also one on a server that never answers: every window goes at once, and a server that
#    does not answer QUIT has its connection closed after a short grace, not the Timeout;
#  - a second start brings a minimised main window back;
#  - a damaged settings file is reported in a message box and kept aside;
#  - the help window opens inside the screen.
# Every wait is bounded. Exits with 77 (skipped) when a tool is missing.
#
#   ProgramExitTest.sh PROGRAM PYFTPD_SERVER_SCRIPT
set -u
program=$(realpath "$1")
server_script=$(realpath "$2")
source "$(dirname "$0")/lib/XSession.sh"
mkdir -p "$work/served/pub/reports" "$work/served/home"

# --- Servers: pyftpdlib with a session log, and a server that accepts and never answers --------
start_ftpd "$server_script" "$work/served"
"$python" -c '
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' >"$work/silent-port" 2>"$work/silent.log" &
children+=($!)
within 10 test -s "$work/silent-port" || fail "the silent server did not start"
silent_port=$(head -n 1 "$work/silent-port")
# A server that logs in and lists, and never answers QUIT.
"$python" "$server_script" --root "$work/served" --log-sessions --ignore-quit \
    >"$work/mute-port" 2>"$work/mute.log" &
children+=($!)
within 10 test -s "$work/mute-port" || fail "the server that ignores QUIT did not start"
mute_port=$(head -n 1 "$work/mute-port")

# --- The program -------------------------------------------------------------------------------
started() {
    within 20 visible "$main_title" || fail "no main window"
    # The first activation shows the site book.
    within 10 visible "Pellucor's Site Book" || fail "the site book did not come"
}

# Waits for the program to end within SECONDS and checks its status and the settings file.
ended_cleanly() {
    local seconds=$1 how=$2
    within "$seconds" program_ended ||
        fail "the program still runs $seconds s after $how"
    wait "$app_pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $how"
    [ -s "$settings" ] || fail "no settings file after $how"
    grep -q '^\[\\Software\\Quorvin Explorer\\GlobalOptions\]' "$settings" ||
        fail "the options were not saved after $how"
    grep -q '^\[\\Software\\Quorvin Explorer\\SiteBook\]' "$settings" ||
        fail "the site book was not saved after $how"
    grep -q '^\[\\Software\\Quorvin Explorer\\Carrier\]' "$settings" ||
        fail "the queue window was not saved after $how"
    echo "ok: $how ends the program with status 0"
}

# 1. The window manager's close (alt+F4).
rm -f "$settings"
start
started
close_with_alt_f4 "$main_title"
ended_cleanly 15 "alt+F4"

# 2. The close button of the frame: the main window stands at the top of the screen over its
#    full width, so the button is at the right end of the title bar there.
rm -f "$settings"
start
started
activate "$main_title"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
xdotool mousemove $((screen_width - 10)) 9 click 1
ended_cleanly 15 "the close button"

# 3. File > Exit, with explorers open: one from the start's address, one handed over by a
#    second start, one on a server that never answers and one on a server that does not answer
#    QUIT. Passive mode (pyftpdlib leaves the QUIT of a second session unanswered after active
#    transfers), and an inactivity limit of 10 seconds, which the end must not wait for.
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<'SETTINGS'
[\Software\Quorvin Explorer\GlobalOptions]
"DefPassiveMode"=number:1
"Timeout"=number:10
SETTINGS
start "ftp://127.0.0.1:$ftp_port/pub/reports"
started
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
within 20 grep -q "CWD $work/served/pub/reports 250" "$work/ftpd.log" ||
    fail "the explorer did not go to the address's folder"
second_start() {
    (cd "$work" && env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
        timeout 20 "$program" "$@") >>"$work/second-start.log" 2>&1
}
second_start "ftp://user:secret@127.0.0.1:$ftp_port/home" ||
    fail "the second start with an address ended with status $?"
within 20 grep -q "\[user\] CWD $work/served/home 250" "$work/ftpd.log" ||
    fail "the running instance did not open the handed-over address"
second_start "ftp://127.0.0.1:$silent_port/" || fail "the third start ended with status $?"
second_start "ftp://127.0.0.1:$mute_port/pub" || fail "the fourth start ended with status $?"
within 20 grep -q "CWD $work/served/pub 250" "$work/mute.log" ||
    fail "the explorer on the server that ignores QUIT did not log in"
# (counted anew at every try: the last start's explorer may not be shown yet)
program_windows() {
    xdotool search --onlyvisible --name "^Pellucor's" 2>/dev/null | wc -l
}
# shellcheck disable=SC2317 # (run by within)
windows_gone() { # for a moment: a search may miss a window that is changing
    for _ in 1 2 3; do
        [ "$(program_windows)" -eq 0 ] || return 1
        sleep 0.2
    done
}
# shellcheck disable=SC2317 # (run by within)
explorers_shown() { # COUNT
    [ "$(xdotool search --onlyvisible --name "^Pellucor's Remote Explorer" | wc -l)" -eq "$1" ]
}
within 10 explorers_shown 4 ||
    fail "not four explorers"
if [ -n "${QX_X_SHOTS:-}" ]; then
    import -window root "$QX_X_SHOTS/program-exit-four-explorers.png"
fi
activate "$main_title"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
exit_pressed=$SECONDS
within 3 windows_gone ||
    fail "$(program_windows) windows of the program still stand after File > Exit"
echo "ok: File > Exit closes every window at once"
ended_cleanly 8 "File > Exit with four explorers"
waited=$((SECONDS - exit_pressed))
[ "$waited" -lt 8 ] || fail "the end took $waited s: it waited for the QUIT that never came"
grep -q "QUIT left unanswered" "$work/mute.log" || fail "no QUIT reached the server that ignores it"
within 5 grep -q "FTP session closed" "$work/mute.log" ||
    fail "the connection to the server that ignores QUIT was not closed"
# shellcheck disable=SC2317 # (run by within)
sessions_closed() {
    [ "$(grep -c "FTP session closed" "$work/ftpd.log")" -ge 2 ]
}
within 5 sessions_closed || fail "the explorers did not end their sessions"
echo "ok: an unanswered QUIT holds the end for a short grace only"

# 4. A second start brings back a minimised main window; the help window fits on the screen.
start
started
activate "$main_title"
xdotool windowminimize --sync "$(window "$main_title")"
within 5 not visible "$main_title" || fail "the main window did not minimise"
activate "Pellucor's Site Book" # the last active window is another one
second_start || fail "the plain second start ended with status $?"
within 10 visible "$main_title" || fail "the second start did not bring the main window back"
activate "$main_title"
xdotool key F1
within 10 visible "Quorvin Explorer Help" || fail "F1 opened no help"
sleep 0.5
# The client area; the frame adds a title bar above it and a border around it.
eval "$(xdotool getwindowgeometry --shell "$(window "Quorvin Explorer Help")")"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
{ [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
    [ $((Y + HEIGHT)) -le "$screen_height" ]; } ||
    fail "the help window stands off the screen (${WIDTH}x$HEIGHT at $X,$Y)"
echo "ok: the help window opens inside the screen"
close_with_alt_f4 "$main_title"
ended_cleanly 15 "alt+F4 after a second start"

# 5. A damaged settings file: a message box reports it, and the file is kept aside.
printf 'this is not a settings file\n' >"$settings"
start
within 20 visible "Quorvin Explorer Settings Error" || fail "no message about the damaged file"
ls "$settings".damaged-* >/dev/null 2>&1 || fail "the damaged file was not kept aside"
activate "Quorvin Explorer Settings Error"
xdotool key Return
started
close_with_alt_f4 "$main_title"
ended_cleanly 15 "alt+F4 after a damaged settings file"
grep -q "this is not a settings file" "$settings" && fail "the damaged file was written over"
echo "ok: a damaged settings file is reported and kept aside"
exit 0
