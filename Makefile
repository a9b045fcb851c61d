# Two commands for a newcomer: `make run` and `make test`.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60

.PHONY: run test bench build deps clean format tsan fuzz clang web web-serve

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTW_BUILD_TESTS=OFF
	cmake --build build/release -j$(JOBS) --target tanglewire tanglewire-levels

run: build
	./build/release/src/game/tanglewire $(ARGS)

# gcc with ASan + UBSan runs every test; clang then builds the game again (warnings are errors
# there) with the fuzz targets, checks the tests' sources under the same warnings without building
# their programs, and runs each fuzz target for a short smoke.
test: deps
	$(MAKE) format-check
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_BUILD_TESTS=ON
	cmake --build build/test -j$(JOBS)
	cd build/test && ctest --output-on-failure -j$(JOBS)
	$(MAKE) clang
	$(MAKE) tidy
	cd build/clang && ctest --output-on-failure -j$(JOBS) -L fuzz

clang: deps
	CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DTW_FUZZ=ON -DTW_WERROR=ON -DTW_BUILD_TESTS=ON \
		-DTW_TESTS_CHECK_ONLY=ON
	cmake --build build/clang -j$(JOBS)

# Each fuzz target for FUZZ_SECONDS from its seeds; what it finds stays under build/clang/tests/fuzz/runs.
fuzz: clang
	@set -e; for t in build/clang/tests/fuzz/fuzz_*; do \
	  [ -x "$$t" ] || continue; n=$$(basename $$t); w="$$PWD/build/clang/tests/fuzz/runs/$$n"; mkdir -p "$$w"; \
	  echo "== $$n ($(FUZZ_SECONDS) s)"; \
	  if ! tests/fuzz/run_fuzz.sh "$$PWD/$$t" "$$PWD/tests/fuzz/corpus/$$n" "$$w" $(FUZZ_SECONDS) > "$$w/log" 2>&1; then \
	    tail -40 "$$w/log"; exit 1; fi; \
	  grep -E '^stat::(number_of_executed_units|new_units_added)' "$$w/log"; \
	done

tsan: deps
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DTW_TSAN=ON -DTW_BUILD_TESTS=ON
	cmake --build build/tsan -j$(JOBS)
	cd build/tsan && ctest --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=ON
	cmake --build build/bench -j$(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The browser build: build/web/ holds the page (index.html, the .js, .wasm and .data, manifest,
# icons, service worker). Emscripten's optimiser needs Node's acorn from Debian's node-acorn.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web: deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
		-DTW_BUILD_TESTS=OFF -DTW_WEB_OUT_DIR=$(CURDIR)/build/web
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j$(JOBS) --target tanglewire

web-serve: web
	python3 tests/web/serve.py build/web --host $(WEB_HOST) --port $(WEB_PORT)

FORMAT_FILES = find src tests bench -name '*.cpp' -o -name '*.h'
format:
	$(FORMAT_FILES) | xargs clang-format -i

# The same files as `format`, changed nowhere: any line clang-format would move fails.
.PHONY: format-check tidy
format-check:
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

# clang-tidy with the checks in .clang-tidy over the clang build's compile database; any finding
# fails. TIDY_FILES is a pattern on paths: the game's own code by default, `TIDY_FILES=.` adds the
# tests and the fuzz targets.
TIDY_FILES ?= $(CURDIR)/src/
tidy: clang
	JOBS=$(JOBS) scripts/tidy build/clang '$(TIDY_FILES)'

clean:
	rm -rf build
