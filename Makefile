# Front door. Every target installs what is missing first (scripts/setup.sh).
BUILD      ?= build
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja
ARGS       ?=

.PHONY: play test test-build test-run bench fuzz fuzz-short fuzz-long lint lint-since-base lint-configure setup \
        configure-release release format clean

setup:
	@bash scripts/setup.sh

# The release build folder; each target below builds only what it runs.
configure-release: setup
	@cmake -S . -B $(BUILD)/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DWILDPAW_TESTS=OFF >/dev/null

# Everything of the release build: the game and the benchmarks.
release: configure-release
	@cmake --build $(BUILD)/release -j $(JOBS)

# The game ends with exit 0 on Ctrl-C (after saving), so make reports no failure.
play: configure-release
	@cmake --build $(BUILD)/release -j $(JOBS) --target wildpaw wildpaw-window
	$(BUILD)/release/wildpaw $(ARGS)

# The sanitizer build and every test, then the short fuzz runs. Its parts on their own
# (CI times each): test-build, test-run, fuzz, fuzz-short.
test: test-build
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-short

test-build: setup
	@cmake -S . -B $(BUILD)/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DWILDPAW_SANITIZE=ON -DWILDPAW_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)/test -j $(JOBS)

test-run: test-build
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

bench: configure-release
	@cmake --build $(BUILD)/release -j $(JOBS) --target wildpaw_bench
	$(BUILD)/release/wildpaw_bench $(ARGS)

fuzz: setup
	@cmake -S . -B $(BUILD)/fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DWILDPAW_SANITIZE=ON -DWILDPAW_FUZZ=ON -DWILDPAW_TESTS=OFF -DWILDPAW_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS) --target wildpaw_fuzzers

# Every fuzz target for FUZZ_SECONDS each (30 s short, 600 s long) on a scratch copy of its
# seed corpus, $(JOBS) at a time; any crash, sanitizer report, hang or runaway memory fails.
fuzz-short: fuzz
	@bash scripts/fuzz_run.sh $(BUILD)/fuzz $(or $(FUZZ_SECONDS),30) $(JOBS)

fuzz-long: fuzz
	@bash scripts/fuzz_run.sh $(BUILD)/fuzz $(or $(FUZZ_SECONDS),600) $(JOBS)

# The include order of the modules (cmake/layers.txt) and the one way of reaching a platform
# service, then clang-tidy (.clang-tidy) over every source of the game, tests, benchmarks and
# fuzz targets, and clang-format --dry-run; any finding fails. Only configures its folder (for the
# compile database of a clang build, without precompiled headers, which it never builds);
# sources unchanged since a clean check are skipped. A clean check of a committed tree
# records its commit in .ci/lint-base (commit it).
lint: lint-configure
	@python3 scripts/check_layers.py
	@python3 scripts/check_access.py
	@python3 scripts/lint.py $(BUILD)/lint -j $(JOBS) --record .ci/lint-base

# CI's lint: clang-tidy only on what changed since .ci/lint-base (and what includes it),
# clang-format over everything.
lint-since-base: lint-configure
	@python3 scripts/check_layers.py
	@python3 scripts/check_access.py
	@python3 scripts/lint.py $(BUILD)/lint -j $(JOBS) --since-file .ci/lint-base

lint-configure: setup
	@cmake -S . -B $(BUILD)/lint $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ \
	  -DWILDPAW_TESTS=ON -DWILDPAW_BENCH=ON -DWILDPAW_FUZZ=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
	@cmake --build $(BUILD)/lint --target wildpaw_shaders_header >/dev/null  # generated sources the sources include

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
