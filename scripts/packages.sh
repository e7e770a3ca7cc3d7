# The Debian packages each use of the repository needs, one list for each purpose. Sourced by
# setup.sh. A new check that needs a package adds it to the list of the purpose it serves.

# Building and running the program (./scripts/start.sh).
YOX_PACKAGES_APP=(
  g++ cmake make pkgconf
  qt6-base-dev
  fonts-liberation2 # the dialog font's metric stand-in
  libxcb1-dev       # window-manager hints beyond Qt's own (maximize without a sizing border)
)

# The test suite (./scripts/test.sh), on top of the program's.
YOX_PACKAGES_TEST=(
  libgtest-dev
  xvfb xauth x11-utils xdotool wmctrl imagemagick openbox # sessions on a real X server
  x11-xserver-utils                                      # the screen resized (xrandr)
  fonts-dejavu-core                                      # the layout with a fallback font
  desktop-file-utils appstream                           # the desktop files' validators
  at-spi2-core python3-pyatspi dbus-daemon dbus-x11      # a screen reader's view (AT-SPI)
  orca                                                   # a screen reader's speech
  icewm                                                  # a second window manager
  mutter kwin-x11 kwin-style-breeze # GNOME's and KDE's window managers (KWin's title bar)
  qt6-wayland                       # a Wayland session, under mutter headless
  kwin-wayland plasma-wayland-protocols # and under KWin's virtual backend, driven by its fake input
  xwayland x11-xkb-utils            # Orca in mutter's Wayland session (its key in the X server's map)
)

# Redrawing the state diagram (./scripts/diagram.sh).
YOX_PACKAGES_DIAGRAM=(graphviz)

# Redrawing the larger icons from the small ones (./scripts/icons.sh).
YOX_PACKAGES_ICONS=(imagemagick)

# The benchmarks and their floors (./scripts/bench.sh).
YOX_PACKAGES_BENCH=(
  libbenchmark-dev hyperfine libx11-dev time
  libxtst-dev libxdamage-dev # clicks through the X server (XTest) and its updates (DAMAGE)
  python3 # bench/stats.py, the statistics of run.sh
  linux-perf # the CPU-time rows (perf stat's task-clock)
)

# CI's further runs (.ci/run, scripts/ci-extra.sh): formatting, sanitizers, fuzzing, memcheck.
YOX_PACKAGES_CI=(clang libclang-rt-14-dev valgrind clang-format)

# The Windows build and its suites under Wine (./scripts/build-windows.sh, test-windows.sh).
YOX_PACKAGES_WINDOWS=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine64 xvfb xauth openbox wmctrl xdotool imagemagick zip
  x11-xserver-utils # a display mode for the program to change to (xrandr)
)

# The browser build and its suites in headless chromium (./scripts/build-web.sh, test-web.sh).
YOX_PACKAGES_WEB=(emscripten nodejs chromium python3-websocket)

# The Debian package (./scripts/package.sh).
YOX_PACKAGES_DEB=(build-essential debhelper dpkg-dev fakeroot lintian)
