# The two commands of the README, and a few more for developers.
#   make run    install what is missing, build (Release), start the demo in build/run
#   make test   the same set-up, then the whole suite (under Xvfb when no display is set)

BUILD      ?= build
JOBS       ?= $(shell nproc)
TEST_JOBS  ?= 4
CMAKE_ARGS ?=
XVFB       := xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps configure build run test clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRELIEVO_WERROR=ON $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	mkdir -p $(BUILD)/run
	cp assets/*.bmp $(BUILD)/run/
	cd $(BUILD)/run && ../bin/relievo

test: build
ifeq ($(strip $(DISPLAY)),)
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)
else
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)
endif

clean:
	rm -rf $(BUILD)
