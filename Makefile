# Varn: the first two targets are all a fresh machine needs.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench asan-test fuzz install package deps build debug clean format format-check screenshots art-sheet levels-sheet \
	web serve-web web-test

run: build
	./build/release/varn play

# The whole suite: the desktop build's tests, then the browser build played in headless Chromium
# (WEB=0 leaves the browser out, for a machine without Debian's emscripten and chromium).
WEB ?= 1
test: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)
	cd build/release && ctest --output-on-failure -j $(JOBS) --timeout 600
ifeq ($(WEB),0)
	@echo "make test: WEB=0, the browser tests were not run"
else
	JOBS=$(JOBS) ./scripts/web-test
endif

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS) --target varn

debug: deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build build/debug -j $(JOBS)

bench: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)
	for b in build/release/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

asan-test: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Asan $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 1200

# Installs the game under PREFIX: bin/varn, share/varn/assets, the desktop entry and the icon.
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix "$(PREFIX)"

# A .deb and a .tar.gz of the install, in build/release/packages/.
package: build
	cd build/release && cpack

# The fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) in build/fuzz, each
# run FUZZ_SECONDS (60 by default): `make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS="song prefab"`.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	./scripts/fuzz -t $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every picture of the game on one sheet, build/art/art-sheet.png, for review.
art-sheet: deps
	./scripts/art-sheet

# Our C++ sources in the project's style (.clang-format); format-check only says which differ.
FORMAT_SOURCES = find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0
format:
	$(FORMAT_SOURCES) | xargs -0 clang-format -i

format-check:
	$(FORMAT_SOURCES) | xargs -0 clang-format --dry-run --Werror

# The fifteen stages drawn from above on one sheet, docs/levels-sheet.png, which the README shows.
levels-sheet: build
	./build/release/varn levels render --record all -o docs/levels-sheet.png

clean:
	rm -rf build

# The game's own pictures in docs/screenshots/ (the README shows them): every screen and panel,
# a fight on each ground and a boss from the autopilot's recorded runs played back under Xvfb,
# and an animated picture of the autopilot fighting. Playback is real time: a few minutes.
screenshots: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS) --target varn test_ui
	./scripts/screenshots build/release

# The game in a browser: build/web is a static site (page, program, packed assets, manifest,
# service worker) for any web server. The libraries are built once into ~/.cache/varn-web
# (VARN_WEB_CACHE), keyed by their Debian source versions.
web: deps
	JOBS=$(JOBS) ./scripts/web-build

# Serves build/web on 127.0.0.1 (WEB_PORT, 8080 by default) to try it in a browser.
WEB_PORT ?= 8080
serve-web: web
	node tests/web/serve.js build/web $(WEB_PORT)

# The browser build played by touch in headless Chromium, screenshots in build/web-shots/.
web-test: deps
	JOBS=$(JOBS) ./scripts/web-test
