# The two commands a user runs; each does its own set-up.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build deps clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/pelvaro $(ARGS)

test: build
	@cd $(BUILD) && SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
