# Front door: `make play` and `make test`. Both install missing packages, configure when needed
# and build. `make install` builds the game and installs it under $(PREFIX) (DESTDIR honoured).
SANITIZE ?= 0
WERROR ?= $(if $(CI),1,0)
JOBS ?= $(shell nproc)
# Extra cmake arguments for the configure step, e.g. CMAKE_ARGS=-DCMAKE_CXX_COMPILER=clang++.
CMAKE_ARGS ?=
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD ?= build-asan
BUILD_TYPE = Debug
else
BUILD ?= build
BUILD_TYPE = RelWithDebInfo
endif

# TESTS: whether $(BUILD) builds the tests and benchmarks. Every goal but `play`, `install` and
# the browser edition's needs them. Those alone need only the game: in a new build directory they
# leave them out
# (so only the runtime packages are needed), and where the directory already builds them they
# keep them.
# One directory then serves both goals: `make play` after `make test` neither reconfigures nor
# rebuilds, and `make test` after `make play` adds the tests to the objects already built.
CACHED_TESTS := $(shell sed -n 's/^AEROTUSSLE_TESTS:BOOL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null)
ifeq ($(filter-out play install clean web serve-web test-web,$(or $(MAKECMDGOALS),all)),)
TESTS = $(if $(filter ON,$(CACHED_TESTS)),ON,OFF)
else
TESTS = ON
endif

CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DAEROTUSSLE_TESTS=$(TESTS) \
  -DAEROTUSSLE_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF) \
  -DAEROTUSSLE_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF) $(CMAKE_ARGS)
# The arguments of the last successful configure step.
STAMP = $(BUILD)/.configured-with

.PHONY: all deps configure build play install test tidy bench soak soak-run soak-net longplay fuzz fuzz-merge clean
.PHONY: web serve-web test-web web-configure
all: build

deps:
	@bash scripts/ensure-deps.sh $(if $(filter ON,$(TESTS)),test,play)

# Configures only when the directory has no cache or was configured with other arguments;
# after that `cmake --build` re-runs cmake by itself when a CMakeLists.txt changes.
configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(STAMP) 2>/dev/null)" != '$(CONFIG)' ]; then \
	  echo "Configuring $(BUILD): $(CONFIG)"; \
	  mkdir -p $(BUILD) && rm -f $(STAMP); \
	  if cmake -S . -B $(BUILD) $(CONFIG) >$(BUILD)/configure.log 2>&1; then \
	    echo '$(CONFIG)' >$(STAMP); \
	  else \
	    cat $(BUILD)/configure.log; echo "Configuring $(BUILD) failed (log: $(BUILD)/configure.log)"; \
	    exit 1; \
	  fi; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target aerotussle
	./$(BUILD)/bin/aerotussle $(ARGS)

# Builds only what the install rules copy (not the tests), then copies it.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target install_payload
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)'

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The soak: the whole game headless under seeded random input through every mode, with the
# sanitizers (build-asan/). SOAK_FRAMES frames (default 1,000,000), seed SOAK_SEED; the report
# is printed and kept in $(BUILD)/soak-report.txt.
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= 1
soak:
	@$(MAKE) --no-print-directory SANITIZE=1 soak-run soak-net

# Long play: a day of frames at the default speed in one process, in the ordinary build, for the
# memory and handle counts. SOAK_FRAMES, when given, replaces the day.
LONGPLAY_FRAMES = $(if $(filter file,$(origin SOAK_FRAMES)),1700000,$(SOAK_FRAMES))
longplay:
	@$(MAKE) --no-print-directory SANITIZE=0 SOAK_FRAMES=$(LONGPLAY_FRAMES) soak-run

soak-run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target aerotussle_soak
	SOAK_FRAMES=$(SOAK_FRAMES) SOAK_SEED=$(SOAK_SEED) SOAK_REPORT=$(BUILD)/soak-report.txt \
	  ./$(BUILD)/bin/aerotussle_soak

# A long online session in the same build: a host and two guests, headless, the guests through
# a relay that delays (20-150 ms round trips), drops, duplicates and reorders datagrams, for
# SOAK_NET_SECONDS of play (frames of 60 ms; default 240). Every peer must end on the same state.
SOAK_NET_SECONDS ?= 240
soak-net: configure
	@cmake --build $(BUILD) -j $(JOBS) --target aerotussle
	python3 tests/net/session_cli.py $(BUILD)/bin/aerotussle $(BUILD)/soak-net relay $(SOAK_NET_SECONDS)

# Static analysis (scripts/tidy.sh): clang-tidy with .clang-tidy's checks over the project's own
# sources in $(BUILD)/compile_commands.json, TIDY_JOBS (default JOBS) at a time; any warning fails.
TIDY_JOBS ?= $(JOBS)
tidy: configure
	@TIDY_JOBS=$(TIDY_JOBS) bash scripts/tidy.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# The fuzzing campaign (scripts/fuzz.sh): clang builds of the input readers' fuzz targets in
# build-fuzz/, FUZZ_SECONDS each, FUZZ_JOBS at a time. It needs no CMake build.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 2
fuzz:
	@bash scripts/ensure-deps.sh test
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/fuzz.sh $(FUZZ_TARGETS)

# Folds the campaign's new coverage into the repository's corpora (tests/fuzz/corpus/).
fuzz-merge:
	@bash scripts/ensure-deps.sh test
	@FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/fuzz.sh --merge $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)

# ---- The browser edition (web/) ----
# `make web` builds the page into $(WEB) with Debian's emscripten, in $(WEB_OBJ); the pictures
# come from the native artgen of $(BUILD). `make serve-web` serves it on
# http://localhost:$(WEB_PORT)/ (Python's HTTP server); `make test-web` runs its tests in headless
# Chromium (web/tests, playwright-core from npm). WEB_CMAKE_ARGS go to the em++ configure step.
WEB ?= build-web
WEB_OBJ ?= build-web-obj
WEB_PORT ?= 8000
WEB_CMAKE_ARGS ?=
# Debian's em++ finds the JavaScript packages Debian installs only through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_CONFIG = -G Ninja -DAEROTUSSLE_HOST_TOOLS=$(abspath $(BUILD))/bin \
  -DAEROTUSSLE_WEB_SITE=$(abspath $(WEB)) $(WEB_CMAKE_ARGS)

web-configure: configure
	@bash scripts/ensure-deps.sh $(if $(filter test-web,$(MAKECMDGOALS)),test-web,web)
	@cmake --build $(BUILD) -j $(JOBS) --target artgen
	@if [ ! -f $(WEB_OBJ)/CMakeCache.txt ] || [ "$$(cat $(WEB_OBJ)/.configured-with 2>/dev/null)" != '$(WEB_CONFIG)' ]; then \
	  echo "Configuring $(WEB_OBJ): $(WEB_CONFIG)"; \
	  mkdir -p $(WEB_OBJ) && rm -f $(WEB_OBJ)/.configured-with; \
	  if $(WEB_ENV) emcmake cmake -S web -B $(WEB_OBJ) $(WEB_CONFIG) >$(WEB_OBJ)/configure.log 2>&1; then \
	    echo '$(WEB_CONFIG)' >$(WEB_OBJ)/.configured-with; \
	  else \
	    cat $(WEB_OBJ)/configure.log; echo "Configuring $(WEB_OBJ) failed"; exit 1; \
	  fi; \
	fi

web: web-configure
	@$(WEB_ENV) cmake --build $(WEB_OBJ) -j $(JOBS)

serve-web: web
	@echo "Serving $(WEB) on http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB)

# The tests compare the page with the native program, built here too.
test-web: web
	@cmake --build $(BUILD) -j $(JOBS) --target aerotussle
	@cd web/tests && if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  npm ci --no-audit --no-fund; fi
	cd web/tests && AEROTUSSLE_WEB=$(abspath $(WEB)) AEROTUSSLE_NATIVE=$(abspath $(BUILD))/bin/aerotussle \
	  node --test --test-concurrency=1 .
