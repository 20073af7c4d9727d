#!/usr/bin/env bash
# Starts the CUPS scheduler when it is not running and adds the PDF queue the
# printing tests print to. Needs root; does nothing (and says so) otherwise.
set -uo pipefail
queue="${QM_PDF_QUEUE:-QuillmarkPDF}"
if [[ $(id -u) -ne 0 ]]; then
  echo "start-cups: not root, leaving CUPS as it is"
  exit 0
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  /usr/sbin/cupsd || { echo "start-cups: cupsd did not start"; exit 0; }
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [[ -f $ppd ]] || ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
  if [[ -n ${ppd:-} ]]; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" || true
  else
    lpadmin -p "$queue" -E -v cups-pdf:/ -m raw || true
  fi
  cupsenable "$queue" 2>/dev/null || true
  cupsaccept "$queue" 2>/dev/null || true
fi
lpstat -p "$queue" 2>/dev/null || echo "start-cups: queue $queue is not available"
