# Debian packages the build, the program and the tests need. Sourced by run.sh and test.sh.
PACCHETTI=(
  cmake g++ make pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6 libgl-dev qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev
  libsqlcipher-dev sqlcipher libssl-dev libshp-dev libarchive-dev
  libbenchmark-dev hyperfine
  fonts-dejavu-core xvfb xauth
  xdotool imagemagick poppler-utils
  desktop-file-utils appstream dpkg-dev file
)

installa_dipendenze() {
  local mancanti=()
  for p in "${PACCHETTI[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
  done
  if [ ${#mancanti[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${mancanti[@]}"
  fi
}
