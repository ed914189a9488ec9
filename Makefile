# The two commands players and CI use. Everything else is CMake.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
ARGS  ?=
LEVELS ?=

.PHONY: run test build setup bench clean levels install package sanitize fuzz web web-serve web-test

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/nubbo $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The level report: every level against the level design guide's figures.
levels: build
	@tools/level-report $(LEVELS)

bench: build
	@./$(BUILD)/engine_bench

# The suite and every level's solution under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBBO_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 ctest --output-on-failure -j $(JOBS) -E '^fuzz\.'

# Each fuzz target for FUZZ_SECONDS over its seed corpus (needs clang); new inputs go to build-fuzz/corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= map_loader scene_loader data_tables replay_reader store
fuzz: setup
	@command -v clang++ >/dev/null || { echo "fuzz: needs clang (apt-get install clang)"; exit 1; }
	@CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBBO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do mkdir -p build-fuzz/corpus/$$t && echo "fuzz: $$t for $(FUZZ_SECONDS) s" && \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ./build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
	  -timeout=20 -rss_limit_mb=3072 -artifact_prefix=build-fuzz/ -dict=fuzz/$$t.dict build-fuzz/corpus/$$t fuzz/corpus/$$t \
	  2>build-fuzz/$$t.log || { tail -40 build-fuzz/$$t.log; exit 1; }; done

clean:
	rm -rf $(BUILD)

# The game as a web page in build-web/ (index.html, .js, .wasm, .data), built with Debian's
# emscripten; the libraries come from Debian's source packages, built once into a cache
# (scripts/web-deps.sh). The sounds are the desktop build's clips.
WEB ?= build-web
WEB_PORT ?= 8080
web: build
	@scripts/web-setup.sh
	@JOBS=$(JOBS) scripts/web-build.sh $(BUILD) $(WEB)

# Serves the page on http://localhost:$(WEB_PORT)/ (only on this machine).
web-serve: web
	@/usr/bin/python3 web/serve.py $(WEB) $(WEB_PORT)

# Headless Chromium plays the page: splash, main menu, level 1 and its solution, progress kept.
web-test: web
	@/usr/bin/python3 tests/web/web_test.py $(WEB)

# Installs into PREFIX (default /usr/local); DESTDIR stages it as packagers expect.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package (build/nubbo_<version>_<arch>.deb), its dependencies read from the libraries linked.
package: build
	@cd $(BUILD) && cpack -G DEB
