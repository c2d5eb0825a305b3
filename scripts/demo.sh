#!/usr/bin/env bash
# The engine's smallest useful run: a packet file with an open request and a
# few server commands goes in, the decoded replies and the message stream
# come out.
#
#   bash scripts/demo.sh path/to/tts
set -euo pipefail
tts="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# --- writing packages (little-endian) -------------------------------------
bytes() { # bytes VALUE COUNT: VALUE as COUNT little-endian bytes
  local value=$1 count=$2 i
  for ((i = 0; i < count; i++)); do
    printf "\\x$(printf %02x $(((value >> (8 * i)) & 255)))"
  done
}
header() { # header CHANNEL PACKET_ID TYPE
  bytes $((0x56000101)) 4; bytes "$1" 2; bytes 0 2; bytes "$2" 2; bytes "$3" 2
}
command_string() { # command_string CHANNEL PACKET_ID TEXT
  header "$1" "$2" 9; bytes ${#3} 4; printf '%s' "$3"
}
open_request() { # open_request PACKET_ID SETUP_FILE (empty: the default name)
  header 0 "$1" 1
  bytes $((0x12100000 + 11025)) 4                       # 16-bit linear, 11025 Hz
  bytes $((0x43200000)) 4; bytes $((0x42b40000)) 4       # top 160 Hz, reference 90 Hz
  bytes $((0x42820000)) 4; bytes 0 4                     # base 65 Hz, unread word
  bytes $((0x3f800000)) 4; bytes $((0x3f800000)) 4       # vocal-tract scalings 1.0
  bytes $((0x3f800000)) 4; bytes 2 2; bytes 0 2          # speech rate 1.0, male
  bytes 4 2; bytes 1 1; bytes 2 1; bytes 1 4             # American English, in-line, no e-mail, bookmarks
  bytes ${#2} 4; printf '%s' "$2"
}

{
  open_request 1 ""
  command_string 0 2 "CHANNELS"
  command_string 0 3 "PROCESSCHANNELDATA"
  command_string 0 4 "SETCHANNEL one"
  command_string 0 5 "CHANNEL 1 GETINFO"
  command_string 0 6 "CLOSE 1"
} >"$work/packets.pkt"

# --- running the engine ---------------------------------------------------
setup_dir="$(cd "$(dirname "$0")/../data/channels" && pwd)"
echo "== tts -version -dir data/channels -file packets.pkt -output replies.pkt"
echo "== (the end of the packet file ends the run)"
echo
status=0
"$tts" -version -dir "$setup_dir" -file "$work/packets.pkt" -output "$work/replies.pkt" 2>"$work/messages.txt" || status=$?
echo "== message stream (standard error):"
cat "$work/messages.txt"
echo "== exit code: $status"
echo

# --- decoding the replies -------------------------------------------------
echo "== replies ($(wc -c <"$work/replies.pkt") bytes):"
mapfile -t b < <(od -An -v -tu1 "$work/replies.pkt" | tr -s ' ' '\n' | sed '/^$/d')
u16() { echo $((b[$1] | b[$1 + 1] << 8)); }
u32() { echo $((b[$1] | b[$1 + 1] << 8 | b[$1 + 2] << 16 | b[$1 + 3] << 24)); }
at=0
while ((at + 12 <= ${#b[@]})); do
  type=$(u16 $((at + 10)))
  case $type in
  5)
    printf 'open notify: channel %d, packet id %d, answers packet %d, result %d (%s), opened channel %d\n' \
      "$(u16 $((at + 4)))" "$(u16 $((at + 8)))" "$(u16 $((at + 12)))" "$(u16 $((at + 14)))" \
      "$([ "$(u16 $((at + 14)))" = 0 ] && echo opened || echo not opened)" "$(u16 $((at + 16)))"
    at=$((at + 12 + 8))
    ;;
  *)
    echo "package of type $type (not decoded here)"
    break
    ;;
  esac
done
