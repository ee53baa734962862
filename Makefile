# Thin wrapper over CMake: `make` builds, `make run` starts the IDE on the
# example project, `make test` runs every test.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test sanitize fuzz fuzz-check clean install deb

all: build

setup:
	@tools/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run-ide $(BUILD)

# Tests that need a real Harbour use VORN_HARBOUR_PREFIX (tools/setup-harbour
# prints one), else the harbour on PATH, else the one tools/setup-harbour
# left in the cache (a whole one with its compiler: the Windows build beside it,
# <prefix>-win64, has libraries only); without any they say "skipped: no
# Harbour compiler".
VORN_HARBOUR_PREFIX ?= $(firstword $(foreach d,$(patsubst %/.complete,%,$(wildcard $(HOME)/.cache/vornstudio/harbour/*/.complete)),$(wildcard $(d)/bin/harbour)))
export VORN_HARBOUR_PREFIX := $(patsubst %/bin/harbour,%,$(VORN_HARBOUR_PREFIX))

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang (the whole tree, GUI off); run one with
# tools/fuzz NAME [SECONDS]. `make fuzz-check`, what CI runs: the targets and
# the command line built with clang, then every target for FUZZ_SECONDS on
# its corpus; any finding fails it.
FUZZ_SECONDS ?= 15
build-fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_GUI=OFF

fuzz: setup build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS)

fuzz-check: setup build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	tools/fuzz-all $(FUZZ_SECONDS)

# Installs into PREFIX (default /usr/local): programs, data, desktop entry,
# icon and the MIME type of project files.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same, in $(BUILD)/.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
