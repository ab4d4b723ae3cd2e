# Set-up, build and test on Debian 12. Every target installs what is missing
# first (`run` and `build` only for a new build folder or a failed build).
DEBS := build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev libpng-dev libgif-dev \
        libgtest-dev libgmock-dev libbenchmark-dev libwmf-bin fonts-urw-base35 libtiff-tools fonts-dejavu-core \
        xvfb xauth poppler-utils openbox libx11-dev libxfixes-dev libxtst-dev
# Linked by the benchmarks only: the application and the tests never use it.
BENCH_DEBS := libopencv-dev
# The fuzzing build only: clang with libFuzzer and lld.
FUZZ_DEBS := clang lld libclang-rt-14-dev
FUZZ_SECONDS ?= 180
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps bench-deps run build test tsan bench fuzz fuzz-corpus clean

define install_debs
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_debs,$(DEBS))

bench-deps: deps
	$(call install_debs,$(BENCH_DEBS))

# Configure once; ninja reruns CMake by itself when a CMakeLists.txt changes.
# The packages are checked only for a new build folder or a failed build, so
# that a second start costs no more than the program's own.
RELEASE_BUILD = cmake --build build/release -j $(JOBS) --target zelvane examples
build:
	@if [ ! -f build/release/build.ninja ]; then \
	  $(MAKE) --no-print-directory deps && \
	  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF; \
	fi
	@$(RELEASE_BUILD) || { $(MAKE) --no-print-directory deps && $(RELEASE_BUILD); }

run: build
	./build/release/zelvane $(ARGS)

test: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build build/asan -j $(JOBS)
	cd build/asan && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# The threaded code under ThreadSanitizer: the tests of the object and
# intercept counts on the worker pool, built with only the sources they
# need (tests/CMakeLists.txt).
tsan: deps
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_TSAN=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build build/tsan -j $(JOBS) --target test_threads
	cd build/tsan && QT_QPA_PLATFORM=offscreen \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
	  $(CURDIR)/tests/run_each.sh ./tests/test_threads $(JOBS)

bench: bench-deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@# Only the benchmark programs: CMake's bench_*_autogen folders match too.
	@set -e; for b in build/bench/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b"; fi; \
	done

# The file readers under libFuzzer (clang, ASan + UBSan), FUZZ_SECONDS each.
fuzz: deps
	$(call install_debs,$(FUZZ_DEBS))
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DZEL_SANITIZE=ON -DZEL_FUZZ=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	tests/fuzz/run_fuzz.sh build/fuzz $(FUZZ_SECONDS)

# Regenerates the seed corpora of the fuzz targets (tiffcp adds libtiff's layouts).
fuzz-corpus: deps
	tests/fuzz/make_corpus.sh

clean:
	rm -rf build
