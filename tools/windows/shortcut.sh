# shellcheck shell=bash disable=SC2034  # SHORTCUT_* are for the caller
# Sourced by the Windows checks: what a Windows shortcut (.lnk) opens, read
# from the file as Explorer reads it ([MS-SHLLINK]), so that a check sees the
# target a user's click starts rather than only that the file exists. Bash
# and od only; nothing runs on sourcing.

# shortcut_read <file.lnk>: sets SHORTCUT_TARGET (the target's full path,
# from the LinkInfo's local base path and common path suffix),
# SHORTCUT_FOLDER (the working folder) and SHORTCUT_ARGUMENTS; fails with a
# message when the file is no shortcut or names no local target.
shortcut_read() {
  local -a bytes
  read -r -d '' -a bytes < <(od -An -v -tu1 "$1") || true
  local size=${#bytes[@]}
  SHORTCUT_TARGET='' SHORTCUT_FOLDER='' SHORTCUT_ARGUMENTS=''
  # The header: its size (0x4C) and the shell link class
  # {00021401-0000-0000-C000-000000000046}.
  if [ "$size" -lt 76 ] || [ "$(_shortcut_u32 0)" -ne 76 ] || [ "$(_shortcut_u32 4)" -ne $((0x00021401)) ]; then
    echo "$1 is no Windows shortcut" >&2
    return 1
  fi
  local flags position=76
  flags=$(_shortcut_u32 20)
  # HasLinkTargetIDList: the shell's item list, skipped (LinkInfo says the same).
  (( flags & 0x1 )) && position=$((position + 2 + $(_shortcut_u16 76)))
  if (( ! (flags & 0x2) )); then
    echo "$1 has no LinkInfo: no local target" >&2
    return 1
  fi
  local info=$position header info_flags base suffix
  header=$(_shortcut_u32 $((info + 4)))
  info_flags=$(_shortcut_u32 $((info + 8)))
  if (( ! (info_flags & 0x1) )); then
    echo "$1 names no target on a local volume" >&2
    return 1
  fi
  # The Unicode forms when the header has them (0x24 bytes), else the ANSI
  # ones, read as CP1252 (a Russian Windows writes CP1251 there; the paths
  # checked are ASCII).
  if [ "$header" -ge 36 ]; then
    base=$(_shortcut_utf16z $((info + $(_shortcut_u32 $((info + 28))))))
    suffix=$(_shortcut_utf16z $((info + $(_shortcut_u32 $((info + 32))))))
  else
    base=$(_shortcut_ansiz $((info + $(_shortcut_u32 $((info + 16))))))
    suffix=$(_shortcut_ansiz $((info + $(_shortcut_u32 $((info + 24))))))
  fi
  SHORTCUT_TARGET=$base$suffix
  position=$((info + $(_shortcut_u32 "$info")))
  # StringData, each a count of characters and the characters (UTF-16 when
  # IsUnicode): name, relative path, working folder, arguments, icon.
  local bit count text
  for bit in 0x4 0x8 0x10 0x20 0x40; do
    (( flags & bit )) || continue
    count=$(_shortcut_u16 "$position")
    position=$((position + 2))
    if (( flags & 0x80 )); then
      text=$(_shortcut_utf16 "$position" "$count")
      position=$((position + 2 * count))
    else
      text=$(_shortcut_ansi "$position" "$count")
      position=$((position + count))
    fi
    case $bit in
      0x10) SHORTCUT_FOLDER=$text ;;
      0x20) SHORTCUT_ARGUMENTS=$text ;;
    esac
  done
}

# The helpers read the caller's "bytes" array (bash's dynamic scope).
_shortcut_u16() { echo $(( bytes[$1] | bytes[$1 + 1] << 8 )); }
_shortcut_u32() { echo $(( bytes[$1] | bytes[$1 + 1] << 8 | bytes[$1 + 2] << 16 | bytes[$1 + 3] << 24 )); }
_shortcut_text() {  # <encoding> <byte values...>
  local encoding=$1 escaped='' value
  shift
  for value in "$@"; do escaped+=$(printf '\\x%02x' "$value"); done
  # Wine counts a string's terminating zero as one of its characters.
  printf '%b' "$escaped" | iconv -f "$encoding" -t UTF-8 | tr -d '\0'
}
_shortcut_ansi() { _shortcut_text CP1252 "${bytes[@]:$1:$2}"; }
_shortcut_utf16() { _shortcut_text UTF-16LE "${bytes[@]:$1:$(( 2 * $2 ))}"; }
_shortcut_ansiz() {
  local end=$1
  while [ "$end" -lt "${#bytes[@]}" ] && [ "${bytes[$end]}" -ne 0 ]; do end=$((end + 1)); done
  _shortcut_ansi "$1" $((end - $1))
}
_shortcut_utf16z() {
  local end=$1
  while [ $((end + 1)) -lt "${#bytes[@]}" ] && [ $(( bytes[end] | bytes[end + 1] )) -ne 0 ]; do end=$((end + 2)); done
  _shortcut_utf16 "$1" $(( (end - $1) / 2 ))
}
