# Two commands for a newcomer: `make run` and `make test`.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: run test bench build deps clean format tsan

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTW_BUILD_TESTS=OFF
	cmake --build build/release -j$(JOBS) --target tanglewire tanglewire-levels

run: build
	./build/release/src/game/tanglewire $(ARGS)

test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_BUILD_TESTS=ON
	cmake --build build/test -j$(JOBS)
	cd build/test && ctest --output-on-failure -j$(JOBS)

tsan: deps
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DTW_TSAN=ON -DTW_BUILD_TESTS=ON
	cmake --build build/tsan -j$(JOBS)
	cd build/tsan && ctest --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=ON
	cmake --build build/bench -j$(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
