# make run: install what the program needs, build it, start it.
# make test: install what the tests need as well, build everything, run every test through CTest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# What building and running the program takes (the web engine for the links
# window's plugin included).
RUN_PACKAGES := cmake g++ make nlohmann-json3-dev qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-webengine-dev libgl1-mesa-dev \
                fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming qt6-svg-dev qt6-translations-l10n
# What the tests add: an X server and its tools for the end-to-end test,
# scikit-rf for the oracle, pdfinfo for the exported PDF, the validators of the desktop files, clang-format,
# and the locales for the test of number text under a decimal comma.
TEST_PACKAGES := xvfb xauth xdotool imagemagick python3 python3-numpy python3-scikit-rf poppler-utils \
                 desktop-file-utils appstream clang-format locales
# What building and checking the Debian packages adds.
PACKAGE_PACKAGES := dpkg-dev lintian mmdebstrap xvfb xauth xdotool imagemagick python3
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

.PHONY: translations all deps deps-run build build-run run test package package-test clean test-asan fuzz-long bench format format-check fuzz-touchstone bench-touchstone

all: build

# Installs those of $(1) that are missing, with apt-get (through sudo when not root).
define install-missing
	@missing=$$(for p in $(1); do \
	  [ "$$(dpkg-query -W -f='$${db:Status-Abbrev}' $$p 2>/dev/null | cut -c1-2)" = ii ] || echo $$p; \
	done | sort -u | tr '\n' ' '); \
	if [ -n "$$(echo $$missing | tr -d ' ')" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps-run:
	$(call install-missing,$(RUN_PACKAGES))

deps: deps-run
	$(call install-missing,$(PACKAGES))
	@locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' || $(SUDO) localedef -i de_DE -f UTF-8 de_DE.UTF-8 \
	  || echo "de_DE.UTF-8 could not be generated: the locale test of number text is skipped"

$(BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the program, its plugin, the tests, the fuzzer, the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program and its web view plugin alone.
build-run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target smithchart

run: build-run
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: run it under a virtual one with: xvfb-run -a $(BUILD)/bin/smithchart"; exit 1; \
	fi
	$(BUILD)/bin/smithchart

# Brings translations/smithchart_en.ts up to date with the sources, then names
# every text still without English (fill them in with Qt Linguist: linguist
# translations/smithchart_en.ts, or by hand) and every English text given to
# two texts of one window.
translations: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target update_translations
	python3 translations/check_translations.py

test: build format-check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every C++ file as .clang-format lays it out (tables that read better by hand
# sit between clang-format off and on).
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
format-check: deps
	@clang-format --dry-run -Werror $(CXX_SOURCES) && echo "format-check: $(words $(CXX_SOURCES)) files formatted"

format:
	clang-format -i $(CXX_SOURCES)

# The Debian packages smithchart and smithchart-links, their dependencies
# computed from the binaries, built without the tests in a tree of their own
# that installs under /usr.
PACKAGE_BUILD ?= build-package
package: deps-run
	$(call install-missing,dpkg-dev)
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# The packages checked: their fields, lintian, the installed program with and
# without smithchart-links, and both installed with apt into a clean Debian
# root (as root; it fetches the packages that root needs).
package-test: package
	$(call install-missing,$(PACKAGE_PACKAGES))
	/usr/bin/python3 tests/package/package_test.py $(PACKAGE_BUILD)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)

# The whole suite (the fuzzer's short run included) under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build directory of its own.
ASAN_BUILD ?= build-asan
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMITH_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# A million seeded user actions on the real windows.
FUZZ_SEED ?= 7
fuzz-long: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/smithchart-fuzz --actions 1000000 --seed $(FUZZ_SEED) --log

# Benchmarks against their targets (not tests), with the same tracking update
# done by matplotlib and scikit-rf side by side; the table and build/bench.json.
bench: build
	@$(MAKE) --no-print-directory deps PACKAGES="python3-matplotlib python3-scikit-rf python3-numpy xvfb"
	/usr/bin/python3 bench/run.py --build $(BUILD)

# A million mutated Touchstone files through the reader, under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/); TS_FUZZ_INPUTS and FUZZ_SEED
# change the run.
TS_FUZZ_INPUTS ?= 1000000
fuzz-touchstone: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMITH_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target ts_fuzz
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(ASAN_BUILD)/bin/ts_fuzz --inputs $(TS_FUZZ_INPUTS) --seed $(FUZZ_SEED) --log \
	  /usr/lib/python3/dist-packages/skrf tests/touchstone/data

# Reading Touchstone files, ours against scikit-rf's, and a generated 50 MB file.
bench-touchstone: build
	/usr/bin/python3 bench/touchstone.py --build $(BUILD)
