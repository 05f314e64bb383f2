# Front door. Every target installs what is missing first (scripts/setup.sh).
BUILD      ?= build
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja
ARGS       ?=

.PHONY: play test bench fuzz setup release debug format clean

setup:
	@bash scripts/setup.sh

release: setup
	@cmake -S . -B $(BUILD)/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DWILDPAW_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS)

play: release
	$(BUILD)/release/wildpaw $(ARGS)

test: setup
	@cmake -S . -B $(BUILD)/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DWILDPAW_SANITIZE=ON -DWILDPAW_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

bench: release
	$(BUILD)/release/wildpaw_bench $(ARGS)

fuzz: setup
	@cmake -S . -B $(BUILD)/fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DWILDPAW_SANITIZE=ON -DWILDPAW_FUZZ=ON -DWILDPAW_TESTS=OFF -DWILDPAW_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
