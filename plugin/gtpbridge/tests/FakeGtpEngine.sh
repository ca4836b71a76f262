#!/bin/sh
# A stand-in for gtp-rhino: logs its arguments and every command to
# $FAKE_GTP_LOG and answers genmove with $FAKE_GTP_MOVE. As the move,
# "exit" ends it before it reads anything, "die" ends it at genmove and
# "error" answers with a GTP error; "deaf" closes its input before it
# answers the first command, so that the next one meets a closed pipe.
log=$FAKE_GTP_LOG
echo "args $*" >> "$log"
[ "$FAKE_GTP_MOVE" = exit ] && exit 0
while IFS= read -r line; do
  echo "$line" >> "$log"
  [ "$FAKE_GTP_MOVE" = deaf ] && exec 0<&-
  case $line in
    genmove*)
      case $FAKE_GTP_MOVE in
        die) exit 1 ;;
        error) printf '? illegal move\n\n' ;;
        *) printf '= %s\n\n' "$FAKE_GTP_MOVE" ;;
      esac ;;
    quit) printf '=\n\n'; exit 0 ;;
    *) printf '=\n\n' ;;
  esac
done
