# Cardolino! — build, run and test.
#   make run    install what is missing, build the program and start it
#   make test   install what is missing, build with sanitizers and run every test
#   make bench  build optimised and run the benchmarks
#   make cards-sheet  write a contact sheet of every card face and back
#   make startup-bench  time the start-up and read the memory under Xvfb

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz

.PHONY: all deps run build test fuzz bench startup-bench cards-sheet clean configure-test configure-fuzz

all: build

deps:
	@tools/setup-deps.sh

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/bin/cardolino

# The configure step runs at every `make test` (it is quick once the cache
# holds what it found), so a changed CMakeLists.txt or cmake/*.cmake always
# takes effect, even where the build tool would not notice the change. The
# programs of the test build see only the Qt plugins of the packages
# tools/setup-deps.sh names (a qt.conf beside them; see tests/CMakeLists.txt).
configure-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDOLINO_SANITIZE=ON \
		-DCARDOLINO_TEST_QT_PLUGINS=ON

test: deps configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory fuzz

configure-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDOLINO_FUZZ=ON

fuzz: deps configure-fuzz
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	tools/run-fuzzers.sh $(FUZZ_DIR)/bin $(FUZZ_SECONDS)

bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	tools/run-benchmarks.sh $(RELEASE_DIR)/bin

startup-bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target cardolino cardolino-barewindow cardolino-paintwatch
	tools/startup-bench.sh $(RELEASE_DIR)/bin/cardolino

cards-sheet: build
	$(RELEASE_DIR)/bin/cardolino-cards-sheet $(RELEASE_DIR)/bin/resources build/cards-sheet.png
	@echo "Contact sheet written to build/cards-sheet.png"

clean:
	rm -rf build
