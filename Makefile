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

.PHONY: deps test test-build run bench bench-build build package format clean fuzz fuzz-build check-alone ci

deps:
	@scripts/install-deps

test-build: deps
	cmake --preset ci -DZERAV_UNITY=$(UNITY)
	cmake --build --preset ci -j $(JOBS)

# A failed run ends with its failed checks in a few lines (scripts/test-failures). One job more than the
# cores: the three end-to-end thirds start first and wait on frames and servers much of the time.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
test: test-build
	scripts/with-display ctest --preset ci -j $(TEST_JOBS) || { scripts/test-failures build/ci; exit 1; }

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zerav zerav_sample

# The Debian package (build/package/zerav_VERSION_ARCH.deb) from the release tree: the client is built
# there once, for `make run` and the package alike.
package: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zerav
	rm -f build/package/*.deb
	cd build/release && cpack -B $(CURDIR)/build/package

# Without DATA the client plays against the runnable sample (tests/support, tests/sample).
DATA ?=
run: build
	scripts/run-client build/release "$(DATA)"

# The benchmarks share the release build: the client they measure is the one `make run` starts.
bench-build: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)

# Every program runs even when one fails its own check; the failures are listed at the end.
bench: bench-build
	@failed=""; for b in build/release/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; \
		"$$b" || failed="$$failed $$(basename $$b)"; done; \
	if [ -n "$$failed" ]; then echo "bench: failed:$$failed"; exit 1; fi

# Builds the libFuzzer targets under fuzz/ with clang and runs each for FUZZ_SECONDS; corpora and
# crash files go to /tmp/zerav-fuzz. FUZZ_BUILD_TYPE=Debug builds them unoptimised and FUZZ_INSTRUMENT=OFF
# without sanitizers and coverage hooks, at half the compile time (CI: it only checks that the targets
# build and link; the tests replay every target's seeds).
FUZZ_SECONDS ?= 60
FUZZ_BUILD_TYPE ?= RelWithDebInfo
FUZZ_INSTRUMENT ?= ON
# FUZZ_UNITY=OFF compiles every source on its own, with the standard headers precompiled (CI: the libraries'
# sources need no check of their own after it).
FUZZ_UNITY ?= ON
fuzz-build: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=$(FUZZ_BUILD_TYPE) -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DZERAV_FUZZ=ON -DZERAV_FUZZ_INSTRUMENT=$(FUZZ_INSTRUMENT) \
		-DZERAV_TESTS=OFF -DZERAV_SAMPLE=ON -DZERAV_UNITY=$(FUZZ_UNITY) \
		-DZERAV_PCH=$(if $(filter OFF,$(FUZZ_UNITY)),ON,OFF) \
		-DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DCMAKE_C_FLAGS_DEBUG="-O0 -g0"
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# Every library and test source compiled on its own (syntax only): unity batches hide a missing include;
# the bench programs, fuzz targets and test support are built one by one anyway.
check-alone: deps
	JOBS=$(JOBS) scripts/check-alone

# What CI runs (.ci/run): the client as `make run` builds it, its package installed and checked
# (scripts/check-package), the benchmarks and fuzz targets built (not run; the fuzz tree without batches, so
# it compiles the libraries' sources alone), the test build, the sources alone (less those the fuzz tree
# compiled and those the two trees' unity batches compile first), then the tests as `make test` runs them;
# each step prints its time and the figures are listed again before the tests and at the end, after the
# failed checks of a failed run.
# The fuzz tree is only checked to build; it goes before the tests to keep the run's disk use down.
CI_STEPS := $(CURDIR)/build/ci-steps.txt
ci:
	@mkdir -p build && rm -f $(CI_STEPS)
	@export CI_STEPS=$(CI_STEPS); \
	scripts/ci-step "install" $(MAKE) deps && \
	scripts/ci-step "release build" $(MAKE) build && \
	scripts/ci-step "package" $(MAKE) package && \
	scripts/ci-step "package installed and checked" scripts/check-package && \
	scripts/ci-step "benchmarks built" $(MAKE) bench-build && \
	scripts/ci-step "fuzz targets built" $(MAKE) fuzz-build FUZZ_BUILD_TYPE=Debug FUZZ_INSTRUMENT=OFF FUZZ_UNITY=OFF && \
	scripts/check-alone --compiled build/fuzz >build/compiled-alone.txt && \
	rm -rf build/fuzz && \
	scripts/ci-step "test build" $(MAKE) test-build && \
	CHECK_ALONE_BUILT="$(CURDIR)/build/release $(CURDIR)/build/ci" CHECK_ALONE_DONE=$(CURDIR)/build/compiled-alone.txt \
		scripts/ci-step "sources compiled alone" $(MAKE) check-alone
	@cat $(CI_STEPS)
	@export CI_STEPS=$(CI_STEPS); scripts/ci-step "tests" scripts/with-display ctest --preset ci -j $(TEST_JOBS) || \
		{ scripts/test-failures build/ci; cat $(CI_STEPS); exit 1; }
	@cat $(CI_STEPS)

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
