# The two commands a user runs; each does its own set-up.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build deps clean check-sanitize web serve test-web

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

# The browser build in build-web (scripts/build-wasm-deps caches its libraries there), served on
# 127.0.0.1 only unless HOST names another address, and its tests in headless Chromium.
WEB ?= build-web
HOST ?= 127.0.0.1
PORT ?= 8080

web:
	@scripts/install-deps --web
	@JOBS=$(JOBS) scripts/build-wasm-deps $(WEB)
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB) -DCMAKE_BUILD_TYPE=Release \
		-DPELVARO_WASM_PREFIX=$(abspath $(WEB))/deps/prefix > /dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

serve: web
	@scripts/serve-web $(WEB)/site $(PORT) $(HOST)

test-web: build web
	@scripts/test-web $(WEB) $(BUILD)

clean:
	rm -rf $(BUILD) build-asan
