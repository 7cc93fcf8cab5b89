#!/usr/bin/env bash
# make-guest.sh DIR: the guest the suite on real serial drivers boots, made
# once into DIR: Debian's kernel (fetched with apt-get download, unpacked
# with dpkg -x, never installed here) and an initramfs of busybox with the
# drivers the cases need. The kernel's package already in DIR is kept; the
# initramfs is made again when its init, busybox or the drivers changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
"$here/../../scripts/deps.sh" vm
mkdir -p "$dir"
cd "$dir"

# The drivers, each with what it needs (9p for the shares, virtio for their
# transport, the USB host controller of QEMU's machine, the FTDI driver).
drivers=(9p 9pnet_virtio virtio_pci uhci_hcd usbserial ftdi_sio)

deb=$(ls linux-image-*.deb 2>/dev/null | head -n1 || true)
if [ -z "$deb" ]; then
  # linux-image-amd64 names the release's current kernel; lists that are
  # missing or name a package the archive no longer has are fetched anew.
  current() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }'; }
  package=$(current)
  if [ -z "$package" ] || ! apt-get download -qq "$package" 2>/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    package=$(current)
    apt-get download -qq "$package"
  fi
  deb=$(ls linux-image-*.deb | head -n1)
fi
version=$(dpkg-deb -f "$deb" Package | sed 's/^linux-image-//')

stamp=$( (cat "$here/init" "$here/mdev.conf" /bin/busybox; echo "$version ${drivers[*]}") | sha256sum | cut -c1-16)
if [ "$(cat initramfs.stamp 2>/dev/null)" != "$stamp" ] || [ ! -s vmlinuz ]; then
  rm -rf kernel initramfs.d && mkdir -p initramfs.d/{bin,dev,proc,sys,etc,modules}
  dpkg -x "$deb" kernel
  depmod -b kernel "$version"
  cp /bin/busybox initramfs.d/bin/busybox
  cp "$here/init" initramfs.d/init
  cp "$here/mdev.conf" initramfs.d/etc/mdev.conf
  chmod 755 initramfs.d/init
  for driver in "${drivers[@]}"; do
    modprobe -d kernel -S "$version" --show-depends "$driver" | awk '$1 == "insmod" { print $2 }'
  done | awk '!seen[$0]++' | while read -r module; do
    cp "$module" initramfs.d/modules/
    basename "$module" >>initramfs.d/modules.order
  done
  (cd initramfs.d && find . | cpio -o -H newc --quiet | gzip -1) >initramfs.gz.new
  mv initramfs.gz.new initramfs.gz
  cp "kernel/boot/vmlinuz-$version" vmlinuz
  rm -rf kernel initramfs.d
  echo "$stamp" >initramfs.stamp
fi
echo "guest: Debian's kernel $version, $(du -k initramfs.gz | cut -f1) KiB initramfs"
