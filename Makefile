# Entry points: `make run` starts the client, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# The launcher's argument for `make run`: login address & video flag & nation & server-list mode, passed
# as one argument (no shell quoting needed). Empty starts without the launcher: the client asks first.
ARGS ?= https://login.zerav.example&0&KR&0
export ARGS

# `make test UNITY=OFF` compiles every source alone: use it to tell a unity name clash from a real error.
UNITY ?= ON

.PHONY: deps test run bench build format clean fuzz

deps:
	@scripts/install-deps

test: deps
	cmake --preset ci -DZERAV_UNITY=$(UNITY)
	cmake --build --preset ci -j $(JOBS)
	scripts/with-display ctest --preset ci -j $(JOBS)

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zerav zerav_sample

# Without DATA the client plays against the runnable sample (tests/support, tests/sample).
DATA ?=
run: build
	scripts/run-client build/release "$(DATA)"

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@set -e; for b in build/bench/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# Builds the libFuzzer targets under fuzz/ with clang and runs each for FUZZ_SECONDS; corpora and
# crash files go to /tmp/zerav-fuzz.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DZERAV_FUZZ=ON -DZERAV_TESTS=OFF -DZERAV_SAMPLE=ON -DZERAV_UNITY=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
