# Helpers for a case's script in the guest (sh, as root, in the case's
# results folder, which the host reads while the guest writes).

# as_user COMMAND...: runs COMMAND as a technician does, an ordinary user of
# the dialout group.
as_user() {
  mkdir -p /tmp/home && chmod 777 /tmp/home
  setpriv --reuid=65534 --regid=20 --clear-groups env HOME=/tmp/home "$@"
}

# wait_for_device DEVICE: until DEVICE is there and the dialout group's (an
# adapter's node comes a moment before its permissions); 1 after 30 s.
wait_for_device() {
  i=0
  until [ -c "$1" ] && [ "$(stat -c %g "$1")" = 20 ]; do
    i=$((i + 1))
    [ $i -le 600 ] || return 1
    sleep 0.05
  done
}

# uptime_ms: milliseconds since the guest's boot, the programs' tick counter.
uptime_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }

# latency_timer ADAPTER [MS]: the FTDI driver's latency timer of ttyUSBn;
# with MS, sets it first.
latency_timer() {
  [ $# -lt 2 ] || echo "$2" >"/sys/bus/usb-serial/devices/$1/latency_timer"
  cat "/sys/bus/usb-serial/devices/$1/latency_timer"
}

# vornflash NAME ARGS...: vornflash-cli in Polish with ARGS as the user, its
# output in NAME.out and NAME.err, its exit code last in NAME.rc.
vornflash() {
  name=$1
  shift
  as_user "$VORNFLASH_CLI" --lang pl "$@" >"$name.out" 2>"$name.err"
  echo $? >"$name.rc.new" && mv "$name.rc.new" "$name.rc"
}
