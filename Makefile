# SPDX-License-Identifier: MIT
# Orrery: the two commands are `make run` and `make test`.
#   make run    build the native library and the orrery tool, then run its demonstration
#   make test   every test: native, ASan+UBSan, export and contract checks, the 32-bit DLL's tests under wine
#   make bench  the benchmarks (Release build; not part of make test)
#   make fuzz   the libFuzzer drivers, FUZZ_SECONDS each (clang; not part of make test)
#   make install PREFIX=...   install the native library, header, CMake and pkg-config files, tool
#   make package              Debian packages (library, development files, tool, debug symbols) and the Windows archive
#   make docs   the API reference from the header's contracts, into build/docs (doxygen; make test builds and checks it)
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: docs install package fuzz all run test test-native test-asan test-windows test-windows64 test-fuzz-replay test-valgrind native asan windows-dist windows windows64 bench clean bootstrap bootstrap-windows

all: native

bootstrap:
	@scripts/bootstrap native

bootstrap-windows:
	@scripts/bootstrap windows

native: bootstrap
	@cmake --preset native >/dev/null
	@cmake --build build/native -j $(JOBS)

asan: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)

# The 32-bit DLL and the Windows build of the tool: what the Windows archive
# ships. One configure of build/windows serves both this and the tests below,
# so make test (which wants both) configures and builds that tree once.
windows-dist: bootstrap-windows
	@cmake --preset windows >/dev/null
	@cmake --build build/windows -j $(JOBS) --target orrery orrery_cli

# The 32-bit DLL with its test executable and the example host. Where the
# kernel cannot run 32-bit code, bootstrap also fetches the emulated machine
# the tests then run in (scripts/run-in-vm).
windows: windows-dist
	@cmake --build build/windows -j $(JOBS)

# The same tests built for 64-bit Windows, run under wine64; not part of
# make test (the shipped DLL is the 32-bit one).
windows64: bootstrap-windows
	@cmake --preset windows64 >/dev/null
	@cmake --build build/windows64 -j $(JOBS) --target orrery_tests

# Only the library and the tool: the tests are built by make test.
run: bootstrap
	@cmake --preset native >/dev/null
	@cmake --build build/native -j $(JOBS) --target orrery orrery_cli
	@build/native/tools/orrery/orrery demo

test: native asan windows package docs
	@scripts/run-tests

# The API reference, generated from the contract comments of include/orrery.h
# (a page for each family of the header) with the getting-started guide and
# the tool's manual as its pages.
docs:
	@scripts/bootstrap docs
	@mkdir -p build/docs
	@perl docs/doxygen-pages.pl build/docs/guides.dox
	@ORRERY_VERSION=$$(sed -n 's/^#define ORRERY_VERSION_STRING "\(.*\)"/\1/p' include/orrery.h) doxygen docs/Doxyfile
	@echo "docs: build/docs/html/index.html"

PREFIX ?= /usr/local
install: native
	@cmake --install build/native --prefix $(PREFIX)

# Debian packages from a Release build of the library and the tool made for
# /usr (build/package: stripped, the debug information in -dbgsym packages),
# and the Windows archive from the DLL and the tool of the Windows build
# (stripped, their debug files in an archive beside it; the Windows tests are
# not needed for it); both land in build/packages.
package: windows-dist
	@scripts/bootstrap package
	@cmake --preset package >/dev/null
	@cmake --build build/package -j $(JOBS) --target orrery orrery_cli
	@mkdir -p build/packages
	@rm -f build/packages/*.deb
	@scripts/package-debian build/package build/packages >/dev/null
	@scripts/package-windows build/windows build/packages >/dev/null
	@ls build/packages

test-native: native
	@scripts/run-tests native

test-asan: asan
	@scripts/run-tests asan

test-windows: windows
	@scripts/run-tests windows

test-windows64: windows64
	@scripts/run-tests windows64

test-fuzz-replay: native asan
	@scripts/run-tests fuzz-replay

test-valgrind: native
	@scripts/run-tests valgrind

bench:
	@scripts/bootstrap bench
	@cmake --preset bench >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@scripts/run-bench

# libFuzzer drivers (clang), each run for FUZZ_SECONDS; not part of make test.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/bootstrap fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target orrery_fuzzers
	@scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
