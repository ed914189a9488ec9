# The two commands players and CI use. Everything else is CMake.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
ARGS  ?=
LEVELS ?=

.PHONY: run test build setup bench clean levels install package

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

clean:
	rm -rf $(BUILD)

# Installs into PREFIX (default /usr/local); DESTDIR stages it as packagers expect.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package (build/nubbo_<version>_<arch>.deb), its dependencies read from the libraries linked.
package: build
	@cd $(BUILD) && cpack -G DEB
