# The commands a player and a developer need. Each one installs what is missing (scripts/setup.sh),
# configures, builds and runs.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

.PHONY: play test bench build setup clean package

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/beamfall $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Debian package of the game, $(BUILD)/beamfall_VERSION_ARCH.deb, for `dpkg -i` (docs/install.md).
package: build
	cmake --build $(BUILD) --target package

bench: setup
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBEAMFALL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	@set -e; for b in $(BUILD)-bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(BUILD)-fuzz $(WEB_BUILD)

# The fuzz targets (docs/fuzzing.md): a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then FUZZ_SECONDS of fuzzing per target.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: setup
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DBEAMFALL_SANITIZE=ON -DBEAMFALL_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ_SECONDS) $(BUILD)-fuzz

# The save's proofs at full length (CTest runs them short): 1,000 SIGKILLs of the store's flush
# loop and 1,000 of the real game, at random moments and at chosen points of a save
# (docs/saving.md); then the soak: the same game on a crowded save played for 1 hour and for 72
# (BEAMFALL_SOAK_HOURS), each a whole run with its quit step and teardown, whose peak memories may
# differ by less than 5 %, and the game seconds played per wall second.
.PHONY: crashtest soak
crashtest: build
	BEAMFALL_CRASH_KILLS=1000 ./$(BUILD)/beamfall_engine_store_tests --gtest_filter='CrashTest.*'
	BEAMFALL_CRASH_KILLS=1000 ./$(BUILD)/beamfall_e2e_tests --gtest_filter='SaveCrash.*'

soak: build
	./$(BUILD)/beamfall_e2e_tests --gtest_also_run_disabled_tests --gtest_filter='SaveSoak.*'

# The browser build's foundation (docs/web.md): emscripten and node from Debian, and the
# libraries built for wasm32 from Debian's source packages into a cache outside the clone
# (once per set of versions: a second run takes seconds). `make play` and `make test` need none
# of it. web-libs-check links a small probe against the cache and runs it under node.
.PHONY: web-libs web-libs-check web-libs-clean
web-libs:
	@bash scripts/web/setup.sh
	@JOBS=$(JOBS) bash scripts/web/build-libs.sh

web-libs-check: web-libs
	@JOBS=$(JOBS) bash scripts/web/check-libs.sh

web-libs-clean:
	rm -rf "$$(bash scripts/web/build-libs.sh --root)"

# The browser build (docs/web.md): the libraries from the cache (built once, web-libs), then the
# game configured with the web toolchain into $(WEB_BUILD) and built: $(WEB_BUILD)/page/ holds
# beamfall.js, beamfall.wasm and beamfall.data, the files a page serves. With the cache present
# only the game builds. web-node-test checks the web shims against the native C++ library
# (tests/web/shims_agree.sh) and plays the page's program headless under node against the native
# program: the same game (tests/web/node_same_game.sh).
WEB_BUILD ?= build-web
.PHONY: web web-node-test
web: web-libs
	cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/web/toolchain.cmake \
	  -DBEAMFALL_WEB_PREFIX="$$(bash scripts/web/build-libs.sh --prefix)"
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-node-test: web build
	bash tests/web/shims_agree.sh
	bash tests/web/node_same_game.sh $(WEB_BUILD) $(BUILD)

# The page (docs/web.md, "The page"): web-serve serves $(WEB_BUILD)/page/ on 127.0.0.1 (a secure
# origin, so the offline worker runs) at WEB_PORT; web-test plays it in Debian's headless
# Chromium through Selenium (tests/web/test_page.py: `scripts/web/setup.sh --browser` installs
# them), then runs the node checks of the page's program.
WEB_PORT ?= 8080
.PHONY: web-serve web-test
web-serve: web
	@echo "Beamfall at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/page

web-test: web build
	@bash scripts/web/setup.sh --browser
	cd tests/web && BEAMFALL_WEB_PAGE=$(abspath $(WEB_BUILD))/page /usr/bin/python3 -m unittest -v test_page
	bash tests/web/shims_agree.sh
	bash tests/web/node_same_game.sh $(WEB_BUILD) $(BUILD)
