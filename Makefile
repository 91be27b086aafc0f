# The two commands of the README, and a few more for developers.
#   make run    install what the program needs, build it alone (Release), start the demo
#               in build/run
#   make test   install what the tests add too, build everything, run the whole suite
#               (under Xvfb when no display is set), the Windows build's tests under Wine
#               among it
#   make test-windows  the Windows build's tests alone: its unit tests built for Windows
#               and relievo.exe's e2e tests, both under Wine (build-windows-tests)
#   make test-sanitize  the whole suite again, built with AddressSanitizer and
#               UndefinedBehaviorSanitizer in build-sanitize
#   make soak   the close requests' soak (2,000 runs, label close-soak), which the two
#               suites leave out
#   make fuzz   build the picture reader's fuzz target with clang in build-fuzz and run it for
#               FUZZ_SECONDS (findings go to fuzz/findings/)
#   make assets regenerate assets/basetex.bmp and assets/bump.bmp
#   make windows  the Windows build: relievo.exe cross-compiled with MinGW-w64 in
#               build-windows (bin/relievo.exe), checked to need only Windows' own DLLs
#   make windows-package  that .exe, the two pictures and a read-me as
#               build-windows/relievo-windows.zip
#   make winbench  the Windows build under Wine against the Linux build under Xvfb: start-up
#               and frames, printed (docs/PERFORMANCE.md)
#   make screenshots  draw the README's pictures (tools/screenshots/pictures/) under Xvfb
#   make goldens      draw the golden test's reference pictures (tests/golden/references/)
#                     again from the program as it is now, under Xvfb
#   make format       rewrite the C++ files git tracks as clang-format writes them
#   make check-format fail, naming them, on C++ files clang-format would write otherwise
#   make check        check-format, and clang-tidy (.clang-tidy) over the program's files
#   make install      build the program and install it under PREFIX (/usr/local): the
#                     program, its pictures, the menu entry, the icons, the manual page;
#                     through sudo when PREFIX is not the user's. make uninstall removes them
#   make package      build the Debian package build/package/relievo_VERSION_ARCH.deb

BUILD      ?= build
SANITIZE_BUILD ?= build-sanitize
WINDOWS_TEST_BUILD ?= build-windows-tests
JOBS       ?= $(shell nproc)
TEST_JOBS  ?= 4
CMAKE_ARGS ?=
# -noreset: Xvfb otherwise starts over each time its last client leaves, and refuses the
# clients that connect meanwhile; between two tests of the suite there is often none, so a
# test starting then found no display now and then.
XVFB       := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset"
# The suite's runner: under Xvfb when no display is set.
ifeq ($(strip $(DISPLAY)),)
CTEST      := $(XVFB) ctest
else
CTEST      := ctest
endif

.PHONY: all deps deps-program configure configure-program build run test clean fuzz assets \
	screenshots test-sanitize goldens soak format check-format check deps-windows windows \
	windows-package install uninstall package deps-package windows-tests test-windows winbench

all: build

# Every package: the program's and what the tests, benchmarks and fuzzing add.
deps:
	@bash scripts/install-deps

deps-program:
	@bash scripts/install-deps program

deps-package:
	@bash scripts/install-deps package

# The whole tree: the program, the tests, the tools and the fuzz target's seeds.
# Its e2e tests of the Windows build take relievo.exe from $(WINDOWS_TEST_BUILD).
configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRELIEVO_WERROR=ON \
	  -DRELIEVO_TESTS=ON -DRELIEVO_TOOLS=ON -DRELIEVO_FUZZ=ON \
	  -DRELIEVO_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_TEST_BUILD)/bin/relievo.exe $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone. A build folder configured before keeps what it has (its tests
# stay); a new one leaves out the tests, tools and fuzzing, whose packages running
# does not need.
configure-program: deps-program
	@if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) $(CMAKE_ARGS); \
	else cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRELIEVO_WERROR=ON \
	  -DRELIEVO_TESTS=OFF -DRELIEVO_TOOLS=OFF -DRELIEVO_FUZZ=OFF $(CMAKE_ARGS); fi

run: configure-program
	cmake --build $(BUILD) --target relievo -j $(JOBS)
	mkdir -p $(BUILD)/run
	@set -- assets/*.bmp; if [ -e "$$1" ]; then cp "$$@" $(BUILD)/run/; \
	else echo "make run: no pictures in assets/ yet; the program starts without them"; fi
	cd $(BUILD)/run && ../bin/relievo

# Installing: the program and its manual page built as the user, the files put in place as
# root only where the folder is not the user's (sudo, as install-deps does).
PREFIX     ?= /usr/local
AS_OWNER    = if [ -w "$(1)" ]; then $(2); else sudo $(2); fi
MANIFEST    = $(BUILD)/install_manifest.txt

install: configure-program
	cmake --build $(BUILD) --target relievo relievo_manual -j $(JOBS)
	@mkdir -p "$(PREFIX)" 2>/dev/null || true
	@$(call AS_OWNER,$(PREFIX),cmake --install $(BUILD) --prefix "$(PREFIX)")

# What the last make install put in place (its list, install_manifest.txt), and the
# pictures' folder it made.
uninstall:
	@if [ ! -f $(MANIFEST) ]; then echo "make uninstall: nothing installed from $(BUILD)"; \
	  exit 1; fi
	@pictures=$$(dirname "$$(grep -m1 '/relievo/bump\.bmp$$' $(MANIFEST))"); \
	  $(call AS_OWNER,$$pictures,xargs -d '\n' rm -fv < $(MANIFEST)) && \
	  $(call AS_OWNER,$$pictures/..,rmdir --ignore-fail-on-non-empty "$$pictures")

# The .deb, packed by CPack from the same install rules with the prefix /usr.
package: deps-package configure-program
	cmake --build $(BUILD) --target relievo relievo_manual -j $(JOBS)
	cd $(BUILD) && cpack

# The soaks take their own time: `make soak`.
SOAKS      := -LE '^close-soak$$'

test: build windows-tests
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) $(SOAKS)
	ctest --test-dir $(WINDOWS_TEST_BUILD) --output-on-failure -j $(TEST_JOBS)

# The Windows build's tests: the unit tests for Windows in its own build folder, then the
# Linux build's e2e tests of its relievo.exe (label windows).
test-windows: build windows-tests
	ctest --test-dir $(WINDOWS_TEST_BUILD) --output-on-failure -j $(TEST_JOBS)
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) -L '^windows$$'

soak: build
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) -L '^close-soak$$'

# The same suite on a build of its own with both sanitizers (optimised, with debug
# information for the reports); the tools, benchmarks and fuzz target are left out. Warnings are
# not errors there: the instrumented code gives GCC false "may be used uninitialized"
# warnings inside the standard library, and the normal build holds the code to -Werror.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELIEVO_WERROR=OFF \
	  -DRELIEVO_SANITIZE=ON -DRELIEVO_TESTS=ON -DRELIEVO_TOOLS=OFF -DRELIEVO_FUZZ=OFF $(CMAKE_ARGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(TEST_JOBS) $(SOAKS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD) $(WINDOWS_TEST_BUILD)

WINDOWS_BUILD ?= build-windows
# The DLLs relievo.exe may import: Windows' own, present on every installation.
WINDOWS_DLLS := kernel32 msvcrt user32 gdi32 opengl32 glu32 shell32 comctl32 winmm

deps-windows:
	@bash scripts/install-deps windows

# The Windows build with its tests (tests/windows) in $(WINDOWS_TEST_BUILD): relievo.exe and
# the unit tests built for Windows, whose CTest runs them under Wine.
windows-tests: deps-windows
	cmake -S . -B $(WINDOWS_TEST_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DRELIEVO_WERROR=ON \
	  -DRELIEVO_TESTS=ON -DRELIEVO_TOOLS=OFF -DRELIEVO_FUZZ=OFF $(CMAKE_ARGS)
	cmake --build $(WINDOWS_TEST_BUILD) -j $(JOBS)

windows: deps-windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DRELIEVO_WERROR=ON \
	  -DRELIEVO_TESTS=OFF -DRELIEVO_TOOLS=OFF -DRELIEVO_FUZZ=OFF $(CMAKE_ARGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@bash scripts/check-windows-imports $(WINDOWS_BUILD)/bin/relievo.exe $(WINDOWS_DLLS)

# The zip a Windows user unpacks and runs: relievo/ with the .exe, the pictures and a read-me.
windows-package: windows
	rm -rf $(WINDOWS_BUILD)/package && mkdir -p $(WINDOWS_BUILD)/package/relievo
	cp $(WINDOWS_BUILD)/bin/relievo.exe assets/basetex.bmp assets/bump.bmp \
	  packaging/windows/README.txt $(WINDOWS_BUILD)/package/relievo/
	rm -f $(WINDOWS_BUILD)/relievo-windows.zip
	cd $(WINDOWS_BUILD)/package && cmake -E tar cf ../relievo-windows.zip --format=zip relievo
	@echo "$(WINDOWS_BUILD)/relievo-windows.zip"

winbench: windows build
	$(XVFB) $(BUILD)/bin/relievo_winbench --exe $(WINDOWS_BUILD)/bin/relievo.exe

# The conventions (scripts/check-format, scripts/check-tidy). CI runs check-format before the
# tests; clang-tidy reads the build's compile commands, so check configures it first.
format: deps
	@bash scripts/check-format --fix

check-format: deps
	@bash scripts/check-format

check: check-format configure
	@bash scripts/check-tidy $(BUILD)

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 1
# The limits OSS-Fuzz runs targets under: 2560 MB resident, no single allocation as large
# (libFuzzer's own default for -malloc_limit_mb, the RSS limit), 25 s an input. Inputs are
# small (a large picture is described by its headers: see fuzz/bitmap_image_fuzz.cpp);
# the dictionary holds the header's fields.
FUZZ_LIMITS  ?= -rss_limit_mb=2560 -malloc_limit_mb=2560 -timeout=25

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRELIEVO_LIBFUZZER=ON \
	  -DRELIEVO_TESTS=OFF -DRELIEVO_TOOLS=OFF
	cmake --build $(FUZZ_BUILD) --target bitmap_image_fuzz -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus fuzz/findings
	$(FUZZ_BUILD)/bin/bitmap_image_fuzz -max_total_time=$(FUZZ_SECONDS) -fork=$(FUZZ_JOBS) \
	  $(FUZZ_LIMITS) -max_len=8192 -dict=fuzz/bitmap_image.dict -artifact_prefix=fuzz/findings/ \
	  $(FUZZ_BUILD)/corpus fuzz/corpus/bitmap_image fuzz/corpus/bitmap_image_learned

# The real frame in a hidden window, in a scratch folder that holds the pictures it reads.
screenshots: build
	rm -rf $(BUILD)/screenshots && mkdir -p $(BUILD)/screenshots tools/screenshots/pictures
	cp assets/*.bmp $(BUILD)/screenshots/
	cd $(BUILD)/screenshots && $(XVFB) ../bin/relievo_screenshots $(CURDIR)/tools/screenshots/pictures

# The two pictures in assets/, made again by tools/assetgen.
assets: configure
	cmake --build $(BUILD) --target assets -j $(JOBS)

# The golden pictures: the golden test in write mode, in its own scratch folder.
goldens: build
	mkdir -p $(BUILD)/test-work/golden_test
	cd $(BUILD)/test-work/golden_test && RELIEVO_WRITE_GOLDENS=1 $(XVFB) ../../bin/golden_test
