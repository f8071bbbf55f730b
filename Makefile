# The two commands a user runs; each does its own set-up.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build deps clean check-sanitize

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/pelvaro $(ARGS)

test: build
	@cd $(BUILD) && SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

# Every test, the input storm and a simulation soak under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan (see scripts/check-sanitize for its knobs).
check-sanitize: deps
	@JOBS=$(JOBS) scripts/check-sanitize

clean:
	rm -rf $(BUILD) build-asan
